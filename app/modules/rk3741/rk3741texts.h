// The texts of the RK3741 windows (UTF-8), as the system shows them.
#pragma once

namespace morvell::moduletexts {

inline constexpr const char* k3741MaskNone = "Нет";
inline constexpr const char* k3741Output = "Выход N";  // followed by the output number
inline constexpr const char* k3741CfgCaption = "Конфигурация РК3741";
inline constexpr const char* k3741CfgReadFailed = "Ошибка чтения конфигурации дискретизации";
inline constexpr const char* k3741HoldReadFailed = "Ошибка чтения конфигурации времени удержания";
inline constexpr const char* k3741WriteFailed = "Ошибка записи конфигурации";
inline constexpr const char* k3741Discreteness = "Дискретность";

}  // namespace morvell::moduletexts
