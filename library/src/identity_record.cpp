/*
 * Moves identities between the library's structs and the fixed byte layout of the exported
 * records. pack writes each field at its offset into a zero-initialised RecordBytes, and the
 * unpack functions read the same offsets back. toRecord, toModuleRecord and fromRecord then copy
 * those bytes into or out of the exported structs with memcpy, so the exported layout does not
 * depend on how Identity declares its fields. The static asserts stop the build if a checked field
 * of an exported struct sits at a different offset.
 */
#include "identity_record.h"

#include <cstddef>
#include <cstring>

#include "decode_le.h"

namespace io4710::identity {

// The byte offsets below are those of the exported records.
static_assert(offsetof(TSensorType, serial) == 9);
static_assert(offsetof(TSensorType, inputVoltage) == 13);
static_assert(offsetof(TSensorType, impulsesPerKWh) == 26);
static_assert(offsetof(TSensorType, profileConstant) == 28);
static_assert(offsetof(TSensorType, subModel) == 32);
static_assert(offsetof(TModuleType, rs485Count) == 10);
static_assert(offsetof(TModuleType, serial) == 11);

RecordBytes pack(const Identity& id) {
  // The array is zero-initialised, so bytes past offset 32 stay zero. Multi-byte fields go through
  // le::put16 and le::put32 at offsets 0, 9 (bytes 9..12), 26 and 28 (bytes 28..31).
  RecordBytes b{};
  le::put16(&b[0], id.model);
  b[2] = id.variant;
  b[3] = id.modification;
  b[4] = id.version;
  b[5] = id.supplyKind;
  b[6] = id.inputType;
  b[7] = id.analogInputKind;
  b[8] = id.curveSupport;
  le::put32(&b[9], id.serial);
  b[13] = id.inputVoltage;
  b[14] = id.inputCurrent;
  b[15] = id.analogCurrent;
  b[16] = id.supplyVoltage;
  b[17] = id.setpointCount;
  b[18] = id.setpointSize;
  b[19] = id.setpointType;
  b[20] = id.phaseCount;
  b[21] = id.processorCount;
  b[22] = id.telesignalCount;
  b[23] = id.telecontrolCount;
  b[24] = id.analogInputCount;
  b[25] = id.supplyConstant;
  le::put16(&b[26], id.impulsesPerKWh);
  le::put32(&b[28], id.profileConstant);
  b[32] = id.subModel;
  return b;
}

// This mirrors pack: every offset read here must match the one written there, or a round trip
// through fromRecord changes the identity.
Identity unpackIdentity(const RecordBytes& b) {
  Identity id;
  id.model = le::u16(&b[0]);
  id.variant = b[2];
  id.modification = b[3];
  id.version = b[4];
  id.supplyKind = b[5];
  id.inputType = b[6];
  id.analogInputKind = b[7];
  id.curveSupport = b[8];
  id.serial = le::u32(&b[9]);
  id.inputVoltage = b[13];
  id.inputCurrent = b[14];
  id.analogCurrent = b[15];
  id.supplyVoltage = b[16];
  id.setpointCount = b[17];
  id.setpointSize = b[18];
  id.setpointType = b[19];
  id.phaseCount = b[20];
  id.processorCount = b[21];
  id.telesignalCount = b[22];
  id.telecontrolCount = b[23];
  id.analogInputCount = b[24];
  id.supplyConstant = b[25];
  id.impulsesPerKWh = le::u16(&b[26]);
  id.profileConstant = le::u32(&b[28]);
  id.subModel = b[32];
  return id;
}

RecordBytes pack(const ModuleIdentity& id) {
  // The module layout uses the same record size but only bytes 0 to 14, with the serial in bytes
  // 11 to 14.
  RecordBytes b{};
  le::put16(&b[0], id.type);
  b[2] = id.hardwareVersion;
  b[3] = id.softwareVersion;
  b[4] = id.discreteInputCount;
  b[5] = id.analogInputCount;
  b[6] = id.discreteOutputCount;
  b[7] = id.analogOutputCount;
  b[8] = id.counterCount;
  b[9] = id.rs232Count;
  b[10] = id.rs485Count;
  le::put32(&b[11], id.serial);
  return b;
}

ModuleIdentity unpackModuleIdentity(const RecordBytes& b) {
  ModuleIdentity id;
  id.type = le::u16(&b[0]);
  id.hardwareVersion = b[2];
  id.softwareVersion = b[3];
  id.discreteInputCount = b[4];
  id.analogInputCount = b[5];
  id.discreteOutputCount = b[6];
  id.analogOutputCount = b[7];
  id.counterCount = b[8];
  id.rs232Count = b[9];
  id.rs485Count = b[10];
  id.serial = le::u32(&b[11]);
  return id;
}

TSensorType toRecord(const Identity& identity) {
  const RecordBytes bytes = pack(identity);
  TSensorType record;
  // The record takes pack's byte order exactly, whatever field order Identity declares.
  std::memcpy(&record, bytes.data(), sizeof record);
  return record;
}

Identity fromRecord(const TSensorType& record) {
  RecordBytes bytes;
  // The exported checks take records through here, so they see exactly the fields unpackIdentity
  // reads.
  std::memcpy(bytes.data(), &record, bytes.size());
  return unpackIdentity(bytes);
}

TModuleType toModuleRecord(const ModuleIdentity& identity) {
  const RecordBytes bytes = pack(identity);
  TModuleType record;
  std::memcpy(&record, bytes.data(), sizeof record);
  return record;
}

}  // namespace io4710::identity
