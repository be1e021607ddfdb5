// The RK3742 journal firmware's clock and journal: the wait before a clock
// set that makes the request arrive on the next whole second, and the
// journal record (inputs after the change, seconds since 2000, 1/256 s).
#pragma once

#include <array>
#include <cstdint>

namespace morvell::modules {

// Milliseconds one 18-byte request takes on the line at `speed` (10 bits a
// byte); a speed of 0 counts as 9600 baud.
double RequestFrameMs(uint32_t speed);
// The wait after the PC's second changed, m milliseconds into the new
// second: 1000 - (T + 1 + m), never below 0.
double ClockWriteWaitMs(uint32_t speed, double m);

// Milliseconds of a fraction in 1/256 s, truncated.
int FractionMs(uint8_t fraction);

struct TRk3742JournalRecord {
  uint8_t inputs = 0;    // bit n: input n + 1
  uint32_t seconds = 0;  // since 2000
  uint8_t fraction = 0;  // 1/256 s
};
inline constexpr int kRk3742JournalRecordSize = 6;
TRk3742JournalRecord Rk3742JournalRecord(const uint8_t* record6);
// "1" or "0" for inputs 1..8.
std::array<const char*, 8> InputMarks(uint8_t inputs);

}  // namespace morvell::modules
