// The Qt-free rules of module production: the device list, the default
// configuration of each type (one table of data), the type write and clock
// correction blocks, and the clock correction words.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvell::buildrk {

// What the production sequence does after the address and type steps.
enum class TSequence {
  None,        // no sequence: the converter, a module that is only typed
  Outputs,     // RK3741: output configuration and hold times
  Noise,       // RK3742, RK3743: the contact-noise block
  Analog,      // RK3747: the analog output configuration
  Display,     // RK3751: the display configuration
  Positions,   // RK3760: the number of positions and the direction
  Temperature, // RK3758: initialisation, then its window
  AnalogInput, // RK3750: its window
};

// One item of the device list.
struct TItem {
  int type;            // the module type code
  TSequence sequence;
};
inline constexpr int kItemCount = 10;
inline constexpr int kConverterItem = 3;  // opens the interface converter
inline constexpr int kClockItem = 1;      // shows the clock correction group
const std::array<TItem, kItemCount>& Items();

// The default configuration a production sequence writes.
struct TDefaultConfig {
  int type;
  std::vector<uint8_t> block;   // written (9, 5 or 2 bytes; RK3760: count, direction)
  int compared;                 // bytes compared after the read-back
  std::vector<uint8_t> second;  // RK3741: the hold times, all compared
  int pauseBeforeWrite;         // ms
  int pauseBeforeReadBack;      // ms (RK3741: after each write)
  const char* text;             // what a failed read-back or a difference names
};
// The row of `type`; none for a type without a block.
const TDefaultConfig* DefaultConfig(int type);

// Module command 4: 0xA0, the hardware version, the serial number (24 bits,
// low byte first), the factory unlock word (low byte first). None when the
// version or the serial number is out of its field.
std::optional<std::array<uint8_t, 9>> TypeWriteBlock(long long hardware, long long serial, uint32_t unlockWord);

// The two clock correction words from the active and passive corrections
// and the module's software version: below 246 A × 100 / 3051 + 32768 (and
// P alike); from 246 on b / (b + 1000000) × 491520 with b = A / 60 and a
// passive word of 0. Each rounded half up. None when a word is not finite or
// falls outside 0..65535.
struct TClockWords {
  uint16_t active = 0;
  uint16_t passive = 0;
};
std::optional<TClockWords> ClockCorrectionWords(double active, double passive, int softwareVersion);
// Module command 5: both words (low byte first), 0xA0, the factory unlock word.
std::array<uint8_t, 9> ClockCorrectionBlock(const TClockWords& words, uint32_t unlockWord);

// Half up: the value truncated, plus 1 when its fraction is at least 0.5.
double RoundHalfUp(double value);

}  // namespace morvell::buildrk
