// The texts of the the position module PLK36 (RK3760) (UTF-8), as the system shows them.
#pragma once

namespace morvell::moduletexts {

inline constexpr const char* kPlkCount = "Количество позиций";
inline constexpr const char* kPlkRotation = "Ч/ПЧ Вращение";
inline constexpr const char* kPlkOk = "Ok";
inline constexpr const char* kPlkReset = "Сброс состояния";
inline constexpr const char* kPlkWriting = "Запись конфигурации";
inline constexpr const char* kPlkCheckText = "Конфигурация количества позиций";

}  // namespace morvell::moduletexts
