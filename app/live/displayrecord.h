// The display record: the raw blocks of one device read, unpacked into
// fixed places so that the pages can find every value whatever the mask was.
#pragma once

#include "io4710.h"

#include <cstddef>
#include <cstdint>

namespace morvell {

#pragma pack(push, 1)
struct TRawPhase {
  uint16_t current;   // mA
  uint16_t voltage;   // 0.1 V
  int16_t active;     // 0.1 W
  int16_t reactive;   // 0.1 var
};

struct TRawStatus {
  uint16_t frequency;
  uint8_t telecontrol;
  uint8_t telesignal;
  uint16_t activeSetpoints;
  uint8_t latch;
  uint16_t analog1;
  uint8_t error;
};

struct TRawFixed {
  uint32_t time;
  TRawPhase phase[3];
  uint32_t energy[4];
};

struct TRawZero {
  uint16_t voltage1, voltage2, voltage3, current, voltage4;
};

struct TDisplayRecord {
  TRawPhase phase[3];
  TRawPhase integrated[3];
  uint32_t energy[6];  // active consumed, active returned, reactive +, reactive -, pulses 1, pulses 2
  TRawStatus status;
  TRawFixed fixed;
  uint16_t analog2;
  uint8_t stamp4[4];
  uint8_t processors[2];
  int32_t sumActive;
  int32_t sumReactive;
  uint16_t fix2Frequency;
  uint8_t fix2Telecontrol;
  uint8_t fix2Telesignal;
  TRawZero zero;
  TRawZero integratedZero;
  uint16_t meanCurrent, meanVoltage;
  uint16_t integratedMeanCurrent, integratedMeanVoltage;
  uint8_t stamp5[5];
  int16_t powerFactor[4];  // A, B, C, total
};
#pragma pack(pop)

static_assert(sizeof(TDisplayRecord) == 187, "display record is 187 bytes");
static_assert(offsetof(TDisplayRecord, status) == 72, "status block at 72");

// Bits of the data mask the program reads.
inline constexpr uint32_t kMaskSetpoints = 0x1000;  // never requested
inline constexpr uint32_t kMaskLastBit = 0x80000;

// The mask a device is read with when none was set: `forced` (the
// "ReadDataMask" setting) when not 0, else by variant and version.
uint32_t DefaultDataMask(const TSensorType& identity, uint32_t forced);

// Bytes the device answers for `mask` (the library's model-aware size).
int AnswerSize(uint32_t mask, const TSensorType& identity);

// Unpacks `size` raw bytes of a read with `mask` into `record` (cleared
// first); false when the raw answer is shorter than the mask asks for.
bool UnpackRecord(const uint8_t* raw, size_t size, uint32_t mask, const TSensorType& identity,
                  TDisplayRecord& record);

}  // namespace morvell
