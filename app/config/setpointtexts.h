// The texts of the classic setpoint window and its response delays window.
#pragma once

namespace morvell::setpointtexts {

// The window.
inline constexpr char kCaption[] = "Уставки";
// The window's hint; the string constants below are plain UTF-8 byte arrays, turned into display
// strings where the window shows them.
inline constexpr char kHint[] = "Ввод уставок для датчика";
// The response delays window.
inline constexpr char kHoldCaption[] = "Время задержки срабатывания уставок";
// Labels.
inline constexpr char kMaxCurrent[] = "Ток максимальный";
inline constexpr char kHoldTime[] = "Время удержания ТУ (сек.)";
// One label for each of the four outputs, matching kSetpointOutputs.
inline constexpr char kOutput1[] = "ТУ 1";
inline constexpr char kOutput2[] = "ТУ 2";
inline constexpr char kOutput3[] = "ТУ 3";
inline constexpr char kOutput4[] = "ТУ 4";
// Buttons.
inline constexpr char kViewButton[] = "Просмотр";
// The ampersand marks the following letter as the button's keyboard mnemonic, the usual Qt
// convention.
inline constexpr char kReadButton[] = "&Получить";
inline constexpr char kReadHint[] = "Получить  уставки от датчика";
inline constexpr char kWriteButton[] = "&Установить";
inline constexpr char kWriteHint[] = "Установить уставки для датчика";
// The stated range 0..31.875 in steps of 125 ms is the range DelayCode and DelayRoundedDown keep.
inline constexpr char kDelayHeading[] = "Задержка срабатывания уствок  в  секундах (0-31,875)  кратно 125 ms ";
inline constexpr char kClearButton[] = "Очистить";
// The escaped quotes make the hint show the zero in quotation marks.
inline constexpr char kClearHint[] = "Установить значения в \"0\"";
inline constexpr char kCloseButton[] = "Закрыть";
// Activity and messages.
inline constexpr char kReading[] = "Чтение уставок..";
// Activity texts for the write and its read-back check, shown in that order.
inline constexpr char kWriting[] = "Запись уставок...";
inline constexpr char kChecking[] = "Проверка записи уставок";
inline constexpr char kWriteFailed[] = "Запись уставок окончилась неудачно";
inline constexpr char kWrongPassword[] = "Неверный пароль";

}  // namespace morvell::setpointtexts
