// The texts of the setpoint and telecontrol editor.
#pragma once

namespace morvell::settingtctexts {

// The editor window and the scheme window.
inline constexpr char kCaption[] = "Конфигурация ТУ";
// Window and pane captions, UTF-8, converted with Utf8() where shown.
inline constexpr char kSchemeCaption[] = "Схема";
// Panes, tabs and groups.
inline constexpr char kSettingsPane[] = "Уставки";
inline constexpr char kOutputsPane[] = "ТУ";
inline constexpr char kSettingTab[] = "Уст";
inline constexpr char kTypeLabel[] = "Тип уставки";
inline constexpr char kValueLabel[] = "Значение уставки";
// The delay and hold captions give the unit the records keep: multiples of 1/256 s.
inline constexpr char kDelayGroup[] = "Задержка срабатывания,*1/256с";
inline constexpr char kDelayHint[] = "Удержание ситуации до срабатывания, *1/256 c";
inline constexpr char kActionGroup[] = "Соcтояние ТУ";
inline constexpr char kActionOn[] = "Включить";
inline constexpr char kActionOff[] = "Выключить";
inline constexpr char kDateLabel[] = "Дата";
inline constexpr char kTimeLabel[] = "Время";
inline constexpr char kMillisecondsLabel[] = "Милисекунды";
inline constexpr char kHoldGroup[] = "Время удержания, *1/256 с";
inline constexpr char kHoldHint[] = "Задержка срабатывания, c";
// Captions of the three mask lists of an output record.
inline constexpr char kNotList[] = "NOT";
inline constexpr char kOrList[] = "OR";
inline constexpr char kAndList[] = "AND";
inline constexpr char kGridTitle[] = "Тип уставок";
// Tool bar and status bar.
inline constexpr char kReadAction[] = "Прочитать уставки";
inline constexpr char kWriteAction[] = "Записать уставки";
inline constexpr char kClearAction[] = "Очистить уставки";
inline constexpr char kSchemeAction[] = "Открыть принципиальную схему";
inline constexpr char kBusy[] = "Процесс...";
inline constexpr char kReady[] = "Готов";
// Boxes.
inline constexpr char kErrorCaption[] = "Ошибка";
// TSettingTCEngine::Fail picks one of these per failed step and shows it under kErrorCaption.
// kMismatch belongs to the compare after a write-back, and a stopped run shows none.
inline constexpr char kNotRead[] = "Уставки не прочитаны";
inline constexpr char kAlarmsNotRead[] = "Будильники не прочитаны";
inline constexpr char kNotWritten[] = "Не могу записать Уставки";
inline constexpr char kNotReadBack[] = "Не прочитать Уставки";
inline constexpr char kAlarmsNotWritten[] = "Не могу записать время будильника";
inline constexpr char kAlarmsNotReadBack[] = "Не прочитать время будильника";
inline constexpr char kMismatch[] = "Несовпадение записаных и прочитаных данных";

}  // namespace morvell::settingtctexts
