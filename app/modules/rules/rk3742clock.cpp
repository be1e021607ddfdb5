/*
 * Computes the clock-set timing for the RK3742 journal firmware and unpacks its journal records
 * and input bits.
 */
#include "rk3742clock.h"

#include "core/littleendian.h"

#include <algorithm>

namespace morvell::modules {
namespace {

constexpr uint32_t kDefaultSpeed = 9600;
constexpr double kFrameBytes = 18, kBitsPerByte = 10;

}  // namespace

double RequestFrameMs(uint32_t speed) {
  const double baud = speed == 0 ? kDefaultSpeed : speed;
  // 18 bytes × 10 bits × 1000 / 9600 = 18.75 ms.
  return kFrameBytes * kBitsPerByte * 1000.0 / baud;
}

// At 9600 baud with m = 100, the wait is 1000 − (18.75 + 1 + 100) = 880.25 ms.
double ClockWriteWaitMs(uint32_t speed, double m) { return std::max(0.0, 1000.0 - (RequestFrameMs(speed) + 1 + m)); }

// 128 gives 128 × 1000 / 256 = 500 ms.
int FractionMs(uint8_t fraction) { return fraction * 1000 / 256; }

TRk3742JournalRecord Rk3742JournalRecord(const uint8_t* r) {
  TRk3742JournalRecord record;
  record.inputs = r[0];
  record.seconds = LoadLe32(r + 1);
  record.fraction = r[5];
  return record;
}

std::array<const char*, 8> InputMarks(uint8_t inputs) {
  std::array<const char*, 8> marks{};
  for (int i = 0; i < 8; ++i) marks[static_cast<size_t>(i)] = (inputs >> i) & 1 ? "1" : "0";
  return marks;
}

}  // namespace morvell::modules
