/*
 * Maps a transducer variant to a setpoint block type and gives, for each type, the part count, the
 * block size and each part's size. The exported xStatus functions forward to these unchanged. Part
 * sizes add up to the block size: type 1 is seven parts of 2 plus three of 3, giving 23. Type 2 is
 * nine parts of 2 plus four of 3, giving 30. Type 3 adds two parts of 8 to that, giving 46.
 */
#include "identity_setpoints.h"

#include "io4710/identity.h"

namespace io4710::identity {

int setpointTypeOfVariant(int variant) {
  switch (variant) {
    case 0x03: return 1;
    case 0x04:
    case 0x17: return 3;
    default: return 0;
  }
}

int setpointCountOfType(int type) {
  switch (type) {
    case 1: return 10;
    case 2: return 13;
    case 3: return 15;
    default: return 0;
  }
}

int setpointSizeOfType(int type) {
  switch (type) {
    case 1: return 23;
    case 2: return 30;
    case 3: return 46;
    default: return 0;
  }
}

int setpointPartSize(int type, int number) {
  // Parts are numbered from 1. An unknown type has a count of 0, so every part number gives 0.
  if (number < 1 || number > setpointCountOfType(type)) return 0;
  if (type == 1) return number <= 7 ? 2 : 3;
  // Types 2 and 3 share the first thirteen part sizes; only type 3 reaches parts 14 and 15.
  if (number <= 9) return 2;
  if (number <= 13) return 3;
  return 8;  // type 3, parts 14 and 15
}

}  // namespace io4710::identity

int32_t xStatusTypeFromSensorModel(int32_t variant) { return io4710::identity::setpointTypeOfVariant(variant); }
int32_t xStatusCountFromType(int32_t type) { return io4710::identity::setpointCountOfType(type); }
int32_t xStatusSizeFromType(int32_t type) { return io4710::identity::setpointSizeOfType(type); }
int32_t xStatusSizeFromNumber(int32_t type, int32_t number) {
  return io4710::identity::setpointPartSize(type, number);
}
