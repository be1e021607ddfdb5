// What the analog input window shows of a data answer (7 bytes: the ADC
// mode code, two status bytes, the value as signed 32-bit little-endian):
// the modes with their buttons and names, the data text, the mode label,
// the mode lamp and the sixteen status lamps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace morvell::rk3750 {

struct TAdcMode {
  int code = 0;
  const char* button = nullptr;  // the radio button of "Режим АЦП"
  const char* name = nullptr;    // the mode name of the data area
};

inline constexpr int kModeCount = 10;
const std::array<TAdcMode, kModeCount>& AdcModes();
// The mode of a code; null for a code the window does not know.
const TAdcMode* FindMode(int code);

struct TAdcAnswer {
  int mode = 0;
  uint8_t status1 = 0;
  uint8_t status2 = 0;
  int32_t value = 0;
};
TAdcAnswer AnswerOf(const std::array<uint8_t, 7>& bytes);

// "Напряжение: ", "Ток: " or "Температура: " with the scaled value and its
// unit; "ERROR" for an unknown mode. C-locale numbers.
std::string DataText(int mode, int32_t value);
// "Режим " + the mode name ("Err" for an unknown mode).
std::string ModeLabel(int mode);
// Bit 7 of status byte 1: the label adds " - превышен" in red.
bool RangeExceeded(uint8_t status1);
// The mode lamp: look off for a known code, look error otherwise.
int ModeLampLook(int mode);

struct TStatusLamp {
  const char* hint = nullptr;
  int look = 0;           // look when the bit is set
  bool inverted = false;  // look "on" when clear, "off" when set
};
// Status byte 1 bits 0..7, then status byte 2 bits 0..7.
const std::array<TStatusLamp, 16>& StatusLamps();
std::array<int, 16> StatusLooks(uint8_t status1, uint8_t status2);

}  // namespace morvell::rk3750
