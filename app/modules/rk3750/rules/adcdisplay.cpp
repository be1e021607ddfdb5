/*
 * Turns the module's 7-byte data answer into what the analog input window shows. `AnswerOf` splits
 * the bytes into the mode code, two status bytes and a signed little-endian value. `DataText`,
 * `ModeLabel` and `ModeLampLook` all look the code up in one mode table, and `StatusLooks` maps
 * the sixteen status bits onto one lamp table. Only constant tables are shared, so the functions
 * need no order of calls.
 */
#include "adcdisplay.h"

#include "core/littleendian.h"
#include "statuslamps.h"
#include "rk3750texts.h"

#include <charconv>
#include <cmath>

namespace morvell::rk3750 {
namespace {

using modules::kLookError;
using modules::kLookNotice;
using modules::kLookOff;
using modules::kLookOn;

// These codes pick the scaling in `DataText`: 33 is temperature in tenths of a degree, 16 is
// current scaled by 0.001 to mA, 5..8 are scaled by 0.001 to mV, and every other known code is
// scaled by 0.000001 to V.
constexpr int kThermo = 33, kCurrent = 16, kFirstMillivolt = 5, kLastMillivolt = 8;
constexpr uint8_t kExceededBit = 0x80;

// `FindMode` returns the first entry with a matching code, so codes must stay unique. The order is
// visible to callers: `AdcModes()[2]` is mode 3.
const std::array<TAdcMode, kModeCount> kModes{{
    {1, "10  V", "10 V"},
    {2, "5 V", "5 V"},
    {3, "2,56 V", "2,56 V "},
    {4, "1,28 V", "1,28 V"},
    {5, "640 mV", "640 mV "},
    {6, "320 mV", "320 mV"},
    {7, "80 mV", "80 mV"},
    {8, "20 mV", "20 mV "},
    {16, "20 mA", "20 mA"},
    {33, "Термо", "Т (С)"},
}};

// Entry i is bit i of status byte 1 for i 0..7, and bit i−8 of status byte 2 for i 8..15. Entry 12
// is the only inverted lamp.
const std::array<TStatusLamp, 16> kLamps{{
    {"Сброс процессора", kLookNotice},
    {"Ошибка записи/чтения данных  флэш памяти", kLookError},
    {"Ошибка CRC  программной памяти", kLookError},
    {"Ошибка CRC канальной связи", kLookError},
    {"Ошибка канала связи", kLookError},
    {"Выход из строя термопары", kLookError},
    {"Таблица нормализации не загружена", kLookError},
    {"Превышение диапазона", kLookError},
    {"Ошибка записи флеш-памяти", kLookError},
    {"Нет готовности внешней памяти данных", kLookError},
    {"Ошибка КС внешней  памяти данных", kLookError},
    {"Ошибка датчика \"холодного\"  спая теромопары", kLookError},
    {"Таблица термопары загруженна производителем", kLookOff, true},
    {"Сбой памяти процессора", kLookError},
    {"Внешняя калибровка смещения", kLookOn},
    {"Внешняя калибровка усиления", kLookOn},
}};

// printf's "%<width>.<precision>f" (with "+" when `plus`) in the C locale.
std::string Fixed(double value, int precision, int width, bool plus) {
  char digits[64];
  // `to_chars` ignores the locale, so the decimal separator is always a point.
  const auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
  std::string text(digits, r.ptr);
  // A sign is added only to non-negative text: 123.4 becomes "+123.4", while -5.6 keeps its own
  // "-".
  if (plus && !text.empty() && text.front() != '-') text.insert(text.begin(), '+');
  // Pads on the left only and never cuts: "+123.4" has 6 characters, so width 10 adds 4 spaces.
  if (text.size() < static_cast<size_t>(width)) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace

const std::array<TAdcMode, kModeCount>& AdcModes() { return kModes; }

const TAdcMode* FindMode(int code) {
  for (const TAdcMode& m : kModes)
    if (m.code == code) return &m;
  return nullptr;
}

TAdcAnswer AnswerOf(const std::array<uint8_t, 7>& b) {
  TAdcAnswer a;
  a.mode = b[0];
  a.status1 = b[1];
  a.status2 = b[2];
  // Bytes 3..6 are read little-endian and reinterpreted as signed, so 0x2E 0xFB 0xFF 0xFF gives
  // -1234.
  a.value = static_cast<int32_t>(LoadLe32(&b[3]));
  return a;
}

std::string DataText(int mode, int32_t value) {
  // An unknown code yields only "ERROR", with no number.
  if (!FindMode(mode)) return texts::kUnknownData;
  const double v = value;
  // For example, 1234 × 0.1 = 123.4, shown as "    +123.4" followed by " C".
  if (mode == kThermo) return std::string(texts::kTemperature) + Fixed(v * 0.1, 1, 10, true) + texts::kCelsius;
  if (mode == kCurrent) return std::string(texts::kCurrent) + Fixed(v * 0.001, 3, 10, false) + texts::kMilliamps;
  if (mode >= kFirstMillivolt && mode <= kLastMillivolt)
    return std::string(texts::kVoltage) + Fixed(v * 0.001, 3, 10, false) + texts::kMillivolts;
  // For example, mode 1 with 1234567 × 0.000001 = 1.234567 is rounded to "     1.235".
  return std::string(texts::kVoltage) + Fixed(v * 0.000001, 3, 10, false) + texts::kVolts;
}

std::string ModeLabel(int mode) {
  const TAdcMode* m = FindMode(mode);
  return std::string(texts::kModePrefix) + (m ? m->name : texts::kUnknownMode);
}

bool RangeExceeded(uint8_t status1) { return (status1 & kExceededBit) != 0; }

int ModeLampLook(int mode) { return FindMode(mode) ? kLookOff : kLookError; }

const std::array<TStatusLamp, 16>& StatusLamps() { return kLamps; }

std::array<int, 16> StatusLooks(uint8_t status1, uint8_t status2) {
  std::array<int, 16> looks{};
  // Status byte 2 forms the high 8 bits, so bit i of `bits` is lamp i.
  const unsigned bits = status1 | (static_cast<unsigned>(status2) << 8);
  for (size_t i = 0; i < looks.size(); ++i) {
    const bool set = (bits >> i) & 1u;
    const TStatusLamp& lamp = kLamps[i];
    // An inverted lamp is on while its bit is clear and off when it is set. Every other lamp shows
    // its own look when its bit is set and is off otherwise.
    looks[i] = lamp.inverted ? (set ? kLookOff : kLookOn) : (set ? lamp.look : kLookOff);
  }
  return looks;
}

}  // namespace morvell::rk3750
