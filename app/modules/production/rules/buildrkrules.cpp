/*
 * Holds the device list, the default configurations, and the byte blocks for module commands 4
 * (type write) and 5 (clock correction). Values are range-checked before they become bytes.
 */
#include "buildrkrules.h"

#include "buildrktexts.h"
#include "core/littleendian.h"

#include <cmath>

namespace morvell::buildrk {
namespace {

constexpr uint8_t kProductionMark = 0xA0;
constexpr int kNewClockVersion = 246;
constexpr double kOldDivisor = 3051, kOldZero = 32768, kNewScale = 491520, kNewBase = 1000000, kSeconds = 60;
constexpr uint8_t kNoiseTime = 20;  // ms, the analysis time of an input

// Rounds half up and accepts only 0..65535. For example, 65535.4 gives 65535, while 65535.6 and
// NaN give nothing.
std::optional<uint16_t> Word(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = RoundHalfUp(value);
  if (rounded < 0 || rounded > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(rounded);
}

}  // namespace

const std::array<TItem, kItemCount>& Items() {
  // Order matches texts::kItems: index 1 is the RK3742 (kClockItem) and index 3 the converter.
  static const std::array<TItem, kItemCount> items{{
      {0x3741, TSequence::Outputs},
      {0x3742, TSequence::Noise},
      {0x3743, TSequence::Noise},
      {0x3744, TSequence::None},
      {0x3746, TSequence::None},
      {0x3747, TSequence::Analog},
      {0x3751, TSequence::Display},
      {0x3760, TSequence::Positions},
      {0x3758, TSequence::Temperature},
      {0x3750, TSequence::AnalogInput},
  }};
  return items;
}

const TDefaultConfig* DefaultConfig(int type) {
  // Analysis time written for each input of the RK3742 and RK3743.
  const uint8_t t = kNoiseTime;
  static const TDefaultConfig rows[] = {
      // Unit "Ms", discreteness 1; eight hold times of 0.
      {0x3741, {0, 1, 0, 0, 0, 0, 0, 0, 0}, 9, {0, 0, 0, 0, 0, 0, 0, 0}, 300, 200, texts::kConfigText3741},
      // Eight analysis times, direct reading.
      {0x3742, {t, t, t, t, t, t, t, t, 0}, 8, {}, 500, 0, texts::kNoiseText},
      {0x3743, {t, t, t, t, t, t, 0, 0, 0}, 6, {}, 500, 0, texts::kNoiseText},
      // Rise time 1, fall time 1, mode 0.
      {0x3747, {1, 0, 1, 0, 0}, 5, {}, 500, 50, texts::k3747Text},
      // Brightness 15, not blinking.
      {0x3751, {15, 0}, 2, {}, 500, 50, texts::k3751Text},
      // 24 positions, direction 0.
      {0x3760, {24, 0}, 2, {}, 500, 0, texts::kPositionsText},
  };
  for (const auto& row : rows)
    if (row.type == type) return &row;
  return nullptr;
}

// The serial is written as four bytes at offset 2, and the unlock word then overwrites offset 5,
// leaving three serial bytes. For example, serial 0x012345 gives 45 23 01.
std::optional<std::array<uint8_t, 9>> TypeWriteBlock(long long hardware, long long serial, uint32_t unlockWord) {
  if (hardware < 0 || hardware > 0xFF || serial < 0 || serial > 0xFFFFFF) return std::nullopt;
  std::array<uint8_t, 9> block{};
  block[0] = kProductionMark;
  block[1] = static_cast<uint8_t>(hardware);
  StoreLe32(block.data() + 2, serial & 0xFFFFFF);  // three bytes: the next one follows
  StoreLe32(block.data() + 5, unlockWord);
  return block;
}

// Truncation is toward zero, so for negatives -1.7 gives -1 and -0.3 gives 0.
double RoundHalfUp(double value) {
  const double whole = std::trunc(value);
  return value - whole >= 0.5 ? whole + 1 : whole;
}

// Old versions: A = 3051 gives 3051 × 100 / 3051 + 32768 = 32868. New versions: A = 60 gives b = 1
// and 1 / 1000001 × 491520 ≈ 0.49, which rounds to 0.
std::optional<TClockWords> ClockCorrectionWords(double active, double passive, int softwareVersion) {
  std::optional<uint16_t> a, p;
  if (softwareVersion < kNewClockVersion) {
    a = Word(active * 100 / kOldDivisor + kOldZero);
    p = Word(passive * 100 / kOldDivisor + kOldZero);
  } else {
    const double b = active / kSeconds;
    a = Word(b / (b + kNewBase) * kNewScale);
    p = 0;
  }
  if (!a || !p) return std::nullopt;
  return TClockWords{*a, *p};
}

// Layout is active word at bytes 0–1, passive word at 2–3, the mark at 4 and the unlock word at
// 5–8.
std::array<uint8_t, 9> ClockCorrectionBlock(const TClockWords& words, uint32_t unlockWord) {
  std::array<uint8_t, 9> block{};
  StoreLe16(&block[0], words.active);
  StoreLe16(&block[2], words.passive);
  block[4] = kProductionMark;
  StoreLe32(block.data() + 5, unlockWord);
  return block;
}

}  // namespace morvell::buildrk
