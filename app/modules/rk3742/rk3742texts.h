// The texts of the RK3742 journal, clock and fixed data windows (UTF-8), as
// the system shows them.
#pragma once

namespace morvell::rk3742texts {

inline constexpr const char* kJournalCaption = "Журнал";
inline constexpr const char* kTimeCaption = "Операции с временем";
inline constexpr const char* kFixedCaption = "Фикс. данные";
inline constexpr const char* kMaskHint = "В журнал заносятся изменеия тех входов ,чья маска равна 1 ";
// kMsSeparator below is what Rk3742TimeText and Rk3742PcTimeText put between the timestamp and the
// milliseconds.
inline constexpr const char* kTimeSeparator = " : ";
inline constexpr const char* kMsSeparator = ":";
inline constexpr const char* kNumber = "N";
inline constexpr const char* kInput1 = "Вход 1";
inline constexpr const char* kInput8 = "Вход 8";
inline constexpr const char* kTimestamp = "Таймерная метка";
inline constexpr const char* kSize = "Размер:";
inline constexpr const char* kMaskGroup = "Маска входов";
inline constexpr const char* kRead = "Читать";
inline constexpr const char* kWrite = "Писать";
inline constexpr const char* kView = "Смотреть";
inline constexpr const char* kEmergency = "Аварийное чтение";
inline constexpr const char* kExit = "Exit";
// Raised by the journal reading when the sizes request fails, before any record is asked for.
inline constexpr const char* kSizeFailed = "Ошибка чтения размера журнала";
// Raised when any single record request fails. Records already read are dropped, and the caller's
// journal stays as it was.
inline constexpr const char* kRecordFailed = "Ошибка чтения журнала";
// Given as an error when an emergency reading has a size of 0. The reading still succeeds, with
// the sizes and no records.
inline constexpr const char* kEmergencyEmpty = "Доступно когда размер журнала равен 0";
inline constexpr const char* kOf = " из ";
inline constexpr const char* kMaskReadFailed = "Ошибка чтения маски журнала";
inline constexpr const char* kMaskWriteFailed = "Ошибка записи маски журнала";
// Raised by WriteMask only when the mask was read back but differs from the one written.
inline constexpr const char* kMaskMismatch = "Ошибка сравнения записанной и прчитанной маски журнала";
// This line and the next three are the captions of the clock window's rows, in order: PC, module,
// power-on, power-off. Their leading spaces are part of the shown text.
inline constexpr const char* kPcTime = "   Время системы  ";
inline constexpr const char* kModuleTime = "   Время датчика  ";
inline constexpr const char* kPowerOn = "    Время последнего включения";
inline constexpr const char* kPowerOff = "   Время последнего выключения";
// The caption of the clock window's Close button.
inline constexpr const char* kClose = "Выход";
// Raised when the clock request fails, whether in a plain read or in the read-back after a set.
inline constexpr const char* kTimeReadFailed = "Ошибка чтения времени";
// Raised when the power-times request fails after the clock itself was already read.
inline constexpr const char* kPowerTimesFailed = "Ошибка чтения времени включениявыключения";
// Raised both when the set command fails and when the clock read back is more than kAgreeMs away
// from the PC's time.
inline constexpr const char* kTimeWriteFailed = "Ошибка записи времени";
inline constexpr const char* kFixedTime = "Временная метка";
inline constexpr const char* kCounters = "Счетчики импульсов";
// Raised by ReadFixed when the fixed-data request fails.
inline constexpr const char* kFixedFailed = "Ошибка чтения фиксированных данных";

}  // namespace morvell::rk3742texts
