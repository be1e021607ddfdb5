// The curve buffer settings of a transducer (commands 34 and 45): how many
// buffers the fault-curve memory is split into and how many records each
// keeps after a fault.
#pragma once

#include <cstdint>

namespace morvell {

constexpr int kCommandCurveBuffersRead = 34;   // 10-byte answer
constexpr int kCommandCurveBuffersWrite = 45;  // write enable first
constexpr int kCurveBuffersWritePreFlags = 0x01;
constexpr int kCurveBuffersReadAnswerSize = 10;

enum class TCurveBufferCheck { kAccepted, kBadCount, kTooManyRecords };

// Records one buffer holds: 0x80000 div count div 12 (0 for a count below 1).
uint32_t CurveBufferCapacity(int64_t count);

// A count of 1, 2, 4 or 8 buffers is accepted; the records after a fault are
// compared with the capacity as they were typed, before anything is cut to
// the 16 bits that travel.
TCurveBufferCheck CheckCurveBuffers(int64_t count, int64_t recordsAfterFault);

// Command 45's parameters: count, records after the fault (u16); the rest 0.
void BuildCurveBuffersWrite(uint8_t count, uint16_t recordsAfterFault, uint8_t parameters[9]);

struct TCurveBuffers {
  uint8_t count = 0;
  uint16_t recordsAfterFault = 0;
};
// Command 34's answer: byte 0 count, bytes 1-2 records after the fault.
TCurveBuffers ParseCurveBuffersAnswer(const uint8_t answer[kCurveBuffersReadAnswerSize]);

}  // namespace morvell
