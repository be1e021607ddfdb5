// The texts of the the display module RK3751 (UTF-8), as the system shows them.
#pragma once

namespace morvell::moduletexts {

// These are UTF-8 literals, and callers turn them into QString with Utf8, as SetBlink does.
inline constexpr const char* k3751TestGroup = "Тест отображения";
inline constexpr const char* k3751Upper = "Верхняя строка";
inline constexpr const char* k3751Lower = "Нижняя строка";
inline constexpr const char* k3751Show = "Отобразить";
inline constexpr const char* k3751Clock = "Часы";
inline constexpr const char* k3751ClockHint = "Запустить часы на индикаторе";
inline constexpr const char* k3751ClockStopHint = "Остановить";
inline constexpr const char* k3751Erase = "Стереть";
inline constexpr const char* k3751Brightness = "Уровень яркости";
inline constexpr const char* k3751SetBrightness = "Задать";
inline constexpr const char* k3751Normal = "Обычный";
inline constexpr const char* k3751NormalHint = "Установить обычный режим отображения";
inline constexpr const char* k3751Blink = "Мигание";
inline constexpr const char* k3751BlinkHint = "Установить режим мигания";
// TRk3751Engine::SetBlink reports this when the configuration read back after a blink change does
// not show the requested state.
inline constexpr const char* k3751BlinkFailed = "Изменение режима отображения не выполнено";

}  // namespace morvell::moduletexts
