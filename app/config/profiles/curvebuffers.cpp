/*
 * Computes the curve-buffer capacity, checks a requested split against it, and packs or unpacks
 * the commands' little-endian bytes.
 */
#include "curvebuffers.h"

#include <cstring>

#include "core/littleendian.h"

namespace morvell {

namespace {
constexpr uint32_t kCurveMemory = 0x80000;
constexpr uint32_t kCurveRecordBytes = 12;
}  // namespace

uint32_t CurveBufferCapacity(int64_t count) {
  if (count < 1) return 0;
  // Example: 2 buffers give 0x80000 / 2 / 12 = 21845 records each, and 8 buffers give 5461.
  return kCurveMemory / static_cast<uint32_t>(count) / kCurveRecordBytes;
}

TCurveBufferCheck CheckCurveBuffers(int64_t count, int64_t recordsAfterFault) {
  if (count != 1 && count != 2 && count != 4 && count != 8) return TCurveBufferCheck::kBadCount;
  // The count is checked first, so a bad count is reported even when the records would also be too
  // many.
  if (recordsAfterFault > static_cast<int64_t>(CurveBufferCapacity(count))) return TCurveBufferCheck::kTooManyRecords;
  return TCurveBufferCheck::kAccepted;
}

void BuildCurveBuffersWrite(uint8_t count, uint16_t recordsAfterFault, uint8_t parameters[9]) {
  std::memset(parameters, 0, 9);
  parameters[0] = count;
  morvell::StoreLe16(parameters + 1, recordsAfterFault);
}

TCurveBuffers ParseCurveBuffersAnswer(const uint8_t answer[kCurveBuffersReadAnswerSize]) {
  return {answer[0], morvell::LoadLe16(answer + 1)};
}

}  // namespace morvell
