// Texts of the transducer configuration window.
#pragma once

namespace morvell::sensorconfigtexts {

inline constexpr const char* kCaption = "Конфигурация датчика";
inline constexpr const char* kJournalGroup = "Запись аварийного журнала";
inline constexpr const char* kSlicesGroup = "Параметры временных срезов мощности";
inline constexpr const char* kSetpointsGroup = "Уставки";
inline constexpr const char* kFixPeriod = "Период фиксации данных (мин)";
inline constexpr const char* kPowerPeriod = "Период превышения мощности  (мин)";
inline constexpr const char* kTelesignalGroup = "Телесигнализация";
inline constexpr const char* kContactNoise = "Время дребезга ТС(1/256 сек)";
inline constexpr const char* kNotUsed = "Не используется";
inline constexpr const char* kPowerConsumed = "Потребленная мощность";
inline constexpr const char* kPowerBoth = "Потребленная  и возвращенная";
inline constexpr const char* kPowerAll = "Все виды мощности";
inline constexpr const char* kPowerKindHint = "Выбор вида мощности";
inline constexpr const char* kSliceInterval = "Временной интервал срезов (мин)";
inline constexpr const char* kReadButton = "&Получить";
inline constexpr const char* kReadHint = "Получить  конфигурацию";
inline constexpr const char* kWriteButton = "&Установить";
inline constexpr const char* kWriteHint = "Записать конфигурацию";
// Status text shown by Read before its first pause.
inline constexpr const char* kReading = "Чтение данных...";
// Error text for a failed slice-block read.
inline constexpr const char* kSlicesNotRead = "Конфигурация временных срезов не прочитана";
// Status text shown once Write has passed its power-kind check.
inline constexpr const char* kWriting = "Запись данных конфигурации";
// Status text shown before the pause that precedes the read-back.
inline constexpr const char* kChecking = "Проверка записи ...";
// Name passed to TextWriteCheckFailed when the read-back differs from what was written.
inline constexpr const char* kMismatchCaller = "Конфигурация";
// Returned by Write when the slice block is used and no power kind in 0..2 is chosen; nothing is
// written.
inline constexpr const char* kNoPowerKind = "Не выбран вид мощности временных срезов: конфигурация не записана";

// The event check boxes of bytes 1 and 2, bit 0 first; bit 7 of byte 1 is
// bound to nothing.
struct TEventBox {
  // Object name of the check box in the window.
  const char* control;
  // Text shown beside the check box.
  const char* caption;
};
// Seven entries: entry k is bit k of configuration byte 1, matching eventMask1's bits 0..6.
inline constexpr TEventBox kEventBoxes1[] = {
    {"Current", "Ток"}, {"MaxVoltage", "Напряжение (Max)"}, {"MinVoltage", "Напряжение (Min)"}, {"PowerActive", "Активная мощность"},
    {"PowerReactive", "Реактивная мощность"}, {"MaxInAnalog", "Аналоговый вход (Мах)"}, {"MinInAnalog", "Аналоговый вход (Min)"}};
// Eight entries: entry k is bit k of configuration byte 2 (eventMask2).
inline constexpr TEventBox kEventBoxes2[] = {
    {"MaxInAnalog2", "Аналоговый вход 2 (Мах)"}, {"MinInAnalog2", "Аналоговый вход 2 (Min)"}, {"StateTC1", "Состояние ТС1"}, {"StateTC2", "Состояние ТС2"},
    {"StateTC3", "Состояние ТС3"}, {"StateTC4", "Состояние ТС4"}, {"StateTC5", "Состояние ТС5"}, {"StateTC6", "Состояние ТС6"}};

}  // namespace morvell::sensorconfigtexts
