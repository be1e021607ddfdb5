// The texts of the the sensor modules RK3794 (UTF-8), as the system shows them.
#pragma once

namespace morvell::moduletexts {

inline constexpr const char* k3794RangeGroup = "Ранг  диапазона";
inline constexpr const char* k3794RangeStart = "Начало диапазона";
inline constexpr const char* k3794RangeEnd = "Конец диапазона";
inline constexpr const char* k3794ShiftGroup = "Смещение нуля";
inline constexpr const char* k3794Apply = "Установить";
inline constexpr const char* k3794RangeDone = "Диапазон - выполнено";
inline constexpr const char* k3794RangeNoAnswer = "Диапазон - нет ответа";
inline constexpr const char* k3794ShiftDone = "Сдвиг 0 - выполнено";
inline constexpr const char* k3794ShiftNoAnswer = "Сдвиг 0 - нет ответа";

}  // namespace morvell::moduletexts
