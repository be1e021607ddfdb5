// The texts of the the analog output module RK3747 (UTF-8), as the system shows them.
#pragma once

namespace morvell::moduletexts {

inline constexpr const char* k3747Rise = "Повышение";
inline constexpr const char* k3747Fall = "Понижение";
inline constexpr const char* k3747CheckText = "Запись конфигурации DAC";

}  // namespace morvell::moduletexts
