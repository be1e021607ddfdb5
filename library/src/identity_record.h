/*
 * Declares the library's own view of a transducer identity and of an I/O module identity, along
 * with the converters to and from the exported record structs. Decoding fills these structs and
 * the model checks read them. Exported records are produced only through pack and the to/from
 * converters, which fix the byte layout regardless of the field order declared here.
 */
#pragma once
// The identity of a transducer and of an I/O module as the library works with
// them, and their packing into the 39-byte exported records.
#include <array>
#include <cstdint>

#include "io4710/identity.h"

namespace io4710::identity {

inline constexpr uint16_t kModel4710 = IO_MODEL_4710;
inline constexpr uint16_t kModel0517 = IO_MODEL_0517;
// This is the high byte that marks a model code as an I/O module rather than a transducer.
inline constexpr uint8_t kModuleHighByte = 0x37;

struct Identity {
  uint16_t model = 0;
  uint8_t variant = 0;
  uint8_t modification = 0;
  uint8_t version = 0;
  uint8_t supplyKind = 0;
  uint8_t inputType = 0;
  uint8_t analogInputKind = 0;
  // This is 0 or 1: bit 3 of answer byte 4, possibly overwritten by the model rules.
  uint8_t curveSupport = 0;
  // Holds 16 bits from answer bytes 8..9, or 24 bits when isLongSerial adds byte 7.
  uint32_t serial = 0;
  uint8_t inputVoltage = 0;
  uint8_t inputCurrent = 0;
  uint8_t analogCurrent = 0;
  uint8_t supplyVoltage = 0;
  uint8_t setpointCount = 0;
  uint8_t setpointSize = 0;
  uint8_t setpointType = 0;
  uint8_t phaseCount = 0;
  uint8_t processorCount = 0;
  uint8_t telesignalCount = 0;
  uint8_t telecontrolCount = 0;
  uint8_t analogInputCount = 0;
  uint8_t supplyConstant = 0;
  uint16_t impulsesPerKWh = 0;
  // Decoding sets only 0, 1600 or 3200 here, yet the field is packed as four bytes.
  uint32_t profileConstant = 0;
  uint8_t subModel = 0;
};

struct ModuleIdentity {
  uint16_t type = 0;
  uint8_t hardwareVersion = 0;
  uint8_t softwareVersion = 0;
  uint8_t discreteInputCount = 0;
  uint8_t analogInputCount = 0;
  uint8_t discreteOutputCount = 0;
  uint8_t analogOutputCount = 0;
  uint8_t counterCount = 0;
  uint8_t rs232Count = 0;
  uint8_t rs485Count = 0;
  uint32_t serial = 0;
};

using RecordBytes = std::array<uint8_t, IO_IDENTITY_SIZE>;

RecordBytes pack(const Identity& identity);
Identity unpackIdentity(const RecordBytes& bytes);
RecordBytes pack(const ModuleIdentity& identity);
ModuleIdentity unpackModuleIdentity(const RecordBytes& bytes);

// Between the exported record and the library's identity.
TSensorType toRecord(const Identity& identity);
Identity fromRecord(const TSensorType& record);
TModuleType toModuleRecord(const ModuleIdentity& identity);

}  // namespace io4710::identity
