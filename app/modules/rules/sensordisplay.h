// The sensor adjustment window's modes and how it shows a data answer
// (command 161: range code, 16-bit value, stage code, extra data).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace morvell::modules {

enum class TSensorMode { Frequency = 1, Current = 2, Voltage = 3 };

// The current sensor's two ranges, chosen by a click on the data label.
enum class TCurrentRange { UpTo1A, UpTo5A };

struct TSensorModeTexts {
  int expectedType;      // module type code
  const char* caption;   // window caption (UTF-8)
  const char* model;     // model label
  const char* dataLabel; // data label
};

// Nothing for a mode other than 1..3.
const TSensorModeTexts* SensorModeTexts(int mode);

// "Ток 0-1А" or "Ток 0-5А", and the divisor of the value (980 or 196).
const char* CurrentRangeName(TCurrentRange range);
int CurrentRangeDivisor(TCurrentRange range);
TCurrentRange OtherCurrentRange(TCurrentRange range);

struct TSensorDisplay {
  std::string range;  // range text
  std::string value;  // "%3.3f"
  std::string stage;  // stage text
  std::string extra;  // hexadecimal, empty where the mode shows none
};

// The 8 answer bytes shown in `mode` ("Не понял!" for codes it does not know).
TSensorDisplay ShowSensorData(TSensorMode mode, const std::array<uint8_t, 8>& answer, TCurrentRange range);

}  // namespace morvell::modules
