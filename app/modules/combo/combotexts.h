// The texts of the the combo test (UTF-8), as the system shows them.
#pragma once

namespace morvell::moduletexts {

inline constexpr const char* kComboDelay = "Задержка между байтами";
inline constexpr const char* kComboAddress = "Адрес";
inline constexpr const char* kComboRandom = "Случайные адреса";
inline constexpr const char* kComboStart = "Start";
inline constexpr const char* kComboStop = "Stop";
inline constexpr const char* kComboCancel = "Cancel";

}  // namespace morvell::moduletexts
