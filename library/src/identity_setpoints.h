#pragma once
// Shape of a transducer's setpoint block: its type from the variant, the
// number of parts and the bytes of the whole block and of each part.
namespace io4710::identity {

int setpointTypeOfVariant(int variant);
int setpointCountOfType(int type);
int setpointSizeOfType(int type);
int setpointPartSize(int type, int number);

}  // namespace io4710::identity
