/*
 * Turns a sensor module's 8-byte data answer into the four texts the adjustment window shows, and
 * maps mode numbers 1..3 to that window's captions and labels. ShowSensorData reads byte 0 as the
 * range code, bytes 1..2 as a little-endian 16-bit value, byte 3 as the stage code and bytes 4..
 * as extra data. It then picks formulas and texts by mode. In the current mode, the caller's
 * TCurrentRange picks both the range name and the divisor, whatever the answer says. Codes the
 * mode does not know give the kNotUnderstood text.
 */
#include "sensordisplay.h"

#include "core/littleendian.h"

#include <cstdio>

namespace morvell::modules {
namespace {

constexpr const char* kNotUnderstood = "Не понял!";
constexpr const char* kStart = "Начало";
constexpr const char* kEnd = "Конец";
constexpr const char* kZero = "Установка 0";

// Indexed by mode - 1; the current and voltage entries share the module type 0x3795.
constexpr TSensorModeTexts kModes[] = {
    {0x3794, "Подстройка датчика частоты 717Ч", "716", "Частота Hz"},
    {0x3795, "Подстройка датчика тока 716", "716", "Ток 0-1А"},
    {0x3795, "Подстройка датчика напряжения 717", "717", "Напряжение V"},
};

// Always three decimals, so 50.0 gives "50.000"; the width 3 is only a minimum.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%3.3f", v);
  return text;
}

// For example, bytes {0xEF, 0xBE} with count 2 give "BEEF"; digits holds two hex characters plus
// the terminator.
std::string Hex(const uint8_t* bytes, int count) {
  // Most significant byte first: the little-endian value as one number.
  std::string s;
  char digits[3];
  for (int i = count - 1; i >= 0; --i) {
    std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
    s += digits;
  }
  return s;
}

}  // namespace

const TSensorModeTexts* SensorModeTexts(int mode) {
  // Any mode outside 1..3, 0 included, gives null.
  if (mode < 1 || mode > 3) return nullptr;
  return &kModes[mode - 1];
}

const char* CurrentRangeName(TCurrentRange range) {
  return range == TCurrentRange::UpTo1A ? "Ток 0-1А" : "Ток 0-5А";
}

// The same raw value reads five times larger in the wider range: 980 / 980 = 1.000 A, and 980 /
// 196 = 5.000 A.
int CurrentRangeDivisor(TCurrentRange range) { return range == TCurrentRange::UpTo1A ? 980 : 196; }

TCurrentRange OtherCurrentRange(TCurrentRange range) {
  return range == TCurrentRange::UpTo1A ? TCurrentRange::UpTo5A : TCurrentRange::UpTo1A;
}

TSensorDisplay ShowSensorData(TSensorMode mode, const std::array<uint8_t, 8>& answer, TCurrentRange range) {
  const int r = answer[0];
  const double v = LoadLe16(&answer[1]);
  const int s = answer[3];
  TSensorDisplay d;
  // Stage 2 means zero setting only where zeroStage is true (the current sensor); everywhere else
  // it is not understood, like any code above 2.
  const auto stage = [s](bool zeroStage) -> std::string {
    if (s == 0) return kStart;
    if (s == 1) return kEnd;
    if (zeroStage && s == 2) return kZero;
    return kNotUnderstood;
  };
  switch (mode) {
    case TSensorMode::Frequency:
      // Range 0 spans 5 Hz from 47.5 and range 1 spans 10 Hz from 45, so v = 500 gives 50.000 in
      // both; an unknown range code still takes the range-1 formula for the value.
      d.range = r == 0 ? "47.5-52.5 Hz" : r == 1 ? "45.0-55.0 Hz" : kNotUnderstood;
      d.value = Number(r == 0 ? 47.5 + v * 5 * 0.001 : 45 + v * 10 * 0.001);
      d.stage = stage(false);
      break;
    case TSensorMode::Current:
      // Range code 1 gives an empty range text; the value never depends on the code.
      d.range = r == 0 ? CurrentRangeName(range) : r == 1 ? "" : kNotUnderstood;
      d.value = Number(v / CurrentRangeDivisor(range));
      d.stage = stage(true);
      d.extra = Hex(&answer[4], 4);
      break;
    case TSensorMode::Voltage:
      d.range = r == 0 ? "0-125V" : r == 1 ? "75-125V" : kNotUnderstood;
      // Range 0 scales v = 980 to 125.000; range 1 adds 75 + v × 50/980, so v = 0 gives 75.000 and
      // v = 980 gives 125.000.
      d.value = Number(r == 0 ? v * 0.12755102040816327 : 75 + v * 0.05102040816326531);
      d.stage = stage(false);
      d.extra = Hex(&answer[4], 2);
      break;
  }
  return d;
}

}  // namespace morvell::modules
