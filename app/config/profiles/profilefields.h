// The fields a profile-journal record can hold: bit i of the type mask
// records field i. Headers are the grid's, list texts the configuration
// window's.
#pragma once

#include <cstdint>

namespace morvell {

constexpr int kProfileFieldCount = 21;  // bits 0..20; bits 21..31 have no field

enum class TProfileDisplay { kCurrent, kVoltage, kActivePower, kReactivePower, kFrequency, kPowerSum, kTelecontrol };

struct TProfileField {
  const char* header;
  const char* listText;
  int bytes;
  bool isSigned;
  TProfileDisplay display;
};

// `bit` must be 0..kProfileFieldCount - 1.
const TProfileField& ProfileField(int bit);

// Column widths in pixels.
constexpr int kProfileTimeWidth = 110;
constexpr int kProfileIncompleteWidth = 104;
constexpr int kProfileTelecontrolWidth = 104;
constexpr int kProfileFieldWidth = 50;
constexpr int kProfileTelecontrolBit = 20;

// Headers of the time and incompleteness columns; the labels of the TUTC text.
extern const char* const kProfileTimeHeader;
extern const char* const kProfileIncompleteHeader;
extern const char* const kTelecontrolLabel;
extern const char* const kTelesignalLabel;

}  // namespace morvell
