#pragma once
// Model checks: whether an identity is a given variant with at least a given
// program version.
#include "identity_record.h"

namespace io4710::identity {

// Variants 03..06 are recognised by their variant alone, whatever the model code.
bool is4710Model03(const Identity& id, int minVersion);
bool is4710Model04(const Identity& id, int minVersion);
bool is4710Model05(const Identity& id, int minVersion);
bool is4710Model06(const Identity& id, int minVersion);
bool is4710Model17Ver10(const Identity& id, int minVersion);
bool is4710Model17LowVer(const Identity& id, int versionLimit);
bool is4710Model18(const Identity& id, int minVersion);
bool is4710Model20(const Identity& id, int minVersion);
bool is517Model(const Identity& id, int minVersion);
// Whether answer byte 7 carries bits 16..23 of the serial number.
bool isLongSerial(const Identity& id);
int kpp1(const Identity& id);

}  // namespace io4710::identity
