// The texts of the profile configuration window, as the program has always shown them.
#pragma once

namespace morvell::profileconfigtexts {

inline constexpr const char kCaption[] = "Конфигурация журнала профилей";
inline constexpr const char kIntervalPeriod[] = "Период измерения";
inline constexpr const char kIntervalSecond[] = "Секунда";
// Our own text: an interval type the device or the settings hold that has no item.
inline constexpr const char kIntervalUnknown[] = "Неизвестный тип (%1)";
inline constexpr const char kFieldsGroup[] = "Параметры профиля";
inline constexpr const char kStopGroup[] = "Уставки останова";
inline constexpr const char kIntervalLabel[] = "Интервал записи";
inline constexpr const char kIntervalHint[] = "Интервал времени между записью в журнал профилей";
inline constexpr const char kUnitLabel[] = "Еденица измерения";
inline constexpr const char kUnitHint[] = "Еденица измерения для интервала записи";
inline constexpr const char kAfterStopLabel[] = "Записей после останова";
inline constexpr const char kAfterStopHint[] = "Количество записей после останова";
inline constexpr const char kBroadcastLine1[] = "Старт/Стоп  ";
inline constexpr const char kBroadcastLine2[] = " широковещательный";
inline constexpr const char kSave[] = "Сохранить";
inline constexpr const char kRead[] = "Читать";
inline constexpr const char kClear[] = "Очистить";
inline constexpr const char kStart[] = "Старт";
inline constexpr const char kStop[] = "Стоп";
inline constexpr const char kExit[] = "Выход";
inline constexpr const char kAskPassword[] = "Введите цифровой пароль";
inline constexpr const char kWriteFailed[] = "Ошибка записи";
inline constexpr const char kReadFailed[] = "Ошибка чтения";
inline constexpr const char kDiffers[] = "Нет совпадения прочитаного и записаного";
inline constexpr const char kStartFailed[] = "Ошибка посылки команды старта";
inline constexpr const char kStopFailed[] = "Ошибка посылки команды стопа";
// The setpoint items of the stop list: "Уставка1" .. "Уставка16".
inline constexpr const char kSetpointItem[] = "Уставка";

}  // namespace morvell::profileconfigtexts
