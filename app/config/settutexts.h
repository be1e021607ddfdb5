// Texts of the two telecontrol output windows.
#pragma once

namespace morvell::settutexts {

// Plain UTF-8 literals.
inline constexpr const char* kCaption = "Установка сигналов ТУ";
inline constexpr const char* kStatesTitle = "Состояние выходов";
// The spaces belong to the header text and set where each output number sits.
inline constexpr const char* kHeader4 = "  1        2        3         4 ";
inline constexpr const char* kHeader8 = "  1        2        3         4         5         6         7         8 ";
// A prefix: text follows it.
inline constexpr const char* kOutputHintPrefix = "Выход N";
inline constexpr const char* kHoldTitle = "Время удержания (сек)";
inline constexpr const char* kHoldHint = "Время удержания ТУ";
inline constexpr const char* kSetButton = "Установить";
inline constexpr const char* kSetHint = "Установить состояние выходов";

}  // namespace morvell::settutexts
