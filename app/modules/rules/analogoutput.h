// The analog output module's value rules: full scale and unit of a DAC mode,
// the level shown as a value, and the output code of a typed value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace morvell::modules {

// DAC modes of the configuration block's byte 4.
inline constexpr int kModeVoltage = 0;  // "0-10 V"
inline constexpr int kMode4to20 = 1;
inline constexpr int kMode0to20 = 2;
inline constexpr int kMode0to24 = 3;

// 0 → 10, 1 → 16, 2 → 20, 3 → 24, any other → 10.
int FullScale(int mode);
// "0-10V", "4-20mA", "0-20mA", "0-24mA"; any other mode an empty text.
std::string DacModeName(int mode);
// "Вольт" for the voltage mode, else "Миллиампер" (UTF-8).
std::string UnitName(int mode);
// The current DAC level as the value shown: level × full scale × 1000 / 65535
// ("%5.3f"); 0 for level 0.
std::string LevelText(uint16_t level, int mode);
// The output code of a typed value (truncated toward zero): 0 for 0, else
// (65535 / (full scale × 1000)) × value truncated. Nothing for a value below
// 0 or above the mode's full scale × 1000: it is refused, never wrapped.
std::optional<uint16_t> OutputCode(double value, int mode);

}  // namespace morvell::modules
