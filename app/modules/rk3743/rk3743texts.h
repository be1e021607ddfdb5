// The texts of the discrete input/output module's windows (UTF-8), as the
// system shows them.
#pragma once

namespace morvell::rk3743texts {

// The texts are UTF-8 and pass through Utf8() before display. The tests build their expected
// messages from these same constants, so editing a text changes what the tests expect too.
inline constexpr const char* kTelesignal = "ТС";
inline constexpr const char* kTelecontrol = "ТУ";
// Title of the clock dialog, and the subject of the clock's write-check error.
inline constexpr const char* kTimeCaption = "Конфигурация времени";
inline constexpr const char* kConfigCaption = "Конфигурация";
// Eight status texts, matching the count of the window's status labels.
inline constexpr const char* kStatusPowerOff = "Отключение питания";
inline constexpr const char* kStatusFlash = "Ошибка флэш-памяти";
inline constexpr const char* kStatusFlashCrc = "Ошибка СRC флэш-памяти";
inline constexpr const char* kStatusPacketCrc = "Ошибка CRC пакета RS-485";
inline constexpr const char* kStatusChannel = "Ошибка канала RS-485";
inline constexpr const char* kStatusOverflow = "Ошибка Overflow";
inline constexpr const char* kStatusJournal = "Не успел записать в журнал";
inline constexpr const char* kStatusReset = "Cброс процессора";
// Captions of the clock dialog's read button; kWrite and kClose below are its other two buttons.
inline constexpr const char* kRead = "Читать";
inline constexpr const char* kJournal = "Журнал";
inline constexpr const char* kSetpoints = "Уставки";
inline constexpr const char* kFixedData = "Фиксированные данные";
// The ampersand marks the Qt shortcut letter.
inline constexpr const char* kSetOutputs = "&Задать TУ";
inline constexpr const char* kOutput1 = "Выход N1";
inline constexpr const char* kOutput3 = "Выход N3";
inline constexpr const char* kHold1 = "ТУ1 Время удержания мc.";
inline constexpr const char* kHold2 = "ТУ2 Время удержания мc.";
inline constexpr const char* kHold3 = "ТУ3 Время удержания мc.";
inline constexpr const char* kFix = "Фиксация";
inline constexpr const char* kFixFailed = "Ошибка фиксации данных";
// Caption of the error boxes raised by the engine and by the clock.
inline constexpr const char* kErrorCaption = "Ошибка";
inline constexpr const char* kFixedDataFailed = "Ошибка чтения фиксированых данных";
inline constexpr const char* kCounterReset = "&Сброс";
inline constexpr const char* kTime = "Время";
inline constexpr const char* kConfiguration = "&Конфигурация";
inline constexpr const char* kExit = "&Выход";
inline constexpr const char* kWrite = "Писать";
inline constexpr const char* kClose = "Выход";
// This and the next two texts are boxed by TRk3743Clock::Read for the first of its three reads
// that fails.
inline constexpr const char* kTimeNotRead = "Ошибка время не получено";
inline constexpr const char* kPowerOnNotRead = "Ошибка время посл. включения не получено";
inline constexpr const char* kPowerOffNotRead = "Ошибка время посл. выключения не получено";
inline constexpr const char* kTc1 = "TC1";
inline constexpr const char* kTc6 = "TC6";
inline constexpr const char* kEvents = "События";
inline constexpr const char* kEventsHint = "Маска записи в журнал событий";
inline constexpr const char* kTelesignals = "Срабытывания ТС";
inline constexpr const char* kTelesignalsHint = "Маска записи в журнал срабатывания ТС";
inline constexpr const char* kTc = "TC";
// Caption of every mask message box; the four texts after it are the mask engine's messages.
inline constexpr const char* kMessageCaption = "Сообщение";
inline constexpr const char* kCannotRead = "Не могу считать конфигурацию";
inline constexpr const char* kNotWritten = "Не записалась конфигурация";
inline constexpr const char* kNotRead = "Не прочиталась конфигурация";
inline constexpr const char* kMismatch = "Нет совпадения прочитаного и записаного";
// Boxed for a failed telesignal mask write, after which the read-back still runs.
inline constexpr const char* kTelesignalNotWritten = "Не незаписалась маска записи в журнал срабатывания ТС";
inline constexpr const char* kError = "Error";

}  // namespace morvell::rk3743texts
