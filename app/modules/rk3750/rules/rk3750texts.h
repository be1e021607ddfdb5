// The texts of the analog input window (UTF-8), as the system shows them.
#pragma once

namespace morvell::rk3750::texts {

inline constexpr const char* kModeGroup = "Режим АЦП";
// `DataText` builds its output as this prefix, then the number padded to 10 characters, then one
// of the unit texts below.
inline constexpr const char* kVoltage = "Напряжение: ";
inline constexpr const char* kVolts = " V";
inline constexpr const char* kMillivolts = " mV";
inline constexpr const char* kCurrent = "Ток: ";
inline constexpr const char* kMilliamps = " mA";
inline constexpr const char* kTemperature = "Температура: ";
inline constexpr const char* kCelsius = " C";
// `ModeLabel` appends this after `kModePrefix` for an unknown code. `kUnknownData` instead
// replaces the whole data text.
inline constexpr const char* kUnknownMode = "Err";
inline constexpr const char* kUnknownData = "ERROR";
inline constexpr const char* kModePrefix = "Режим ";
// Added to the mode label when bit 7 of status byte 1 is set.
inline constexpr const char* kExceeded = " - превышен";
inline constexpr const char* kModeLampHint = "Неверный режим работы устройства";
inline constexpr const char* kFilterRegister = "Регистор SF";
inline constexpr const char* kCaptionPrefix = "Аналоговый ввод ";
inline constexpr const char* kSeries = "RK";
inline constexpr const char* kCaptionVersion = ", Версия ";
inline constexpr const char* kCaptionSerial = ", Серийный номер ";
inline constexpr const char* kSet = "Установить";
inline constexpr const char* kRead = "Читать";
inline constexpr const char* kPassword = "Пароль";
inline constexpr const char* kStopEvent = "EventReadData3750";
inline constexpr const char* kRestart = "Перезапуск  устройтсва";
inline constexpr const char* kReset = "&Сброс";
// The engine test expects this message when the module does not answer the mode change. The next
// message is expected when the mode read back differs from the one written.
inline constexpr const char* kModeNoAnswer = "Режим не установлен, датчик не ответил";
inline constexpr const char* kModeMismatch = "Не совпадает записаное и прочитаное";
// The engine test expects this message when the filter register read gets no answer.
inline constexpr const char* kFilterReadFailed = "Ошибка чтения регистра SF";
inline constexpr const char* kCalibrationGroup = "Калибровка";
inline constexpr const char* kExternalZero = "Внешняя  нуля";
inline constexpr const char* kExternalGain = "Внешняя усиления";
inline constexpr const char* kInternal = "Внутренняя ";
inline constexpr const char* kStart = "Начать";
inline constexpr const char* kCancel = "Отмена";
// The engine test expects this message when the password cannot be sent.
inline constexpr const char* kPasswordNotSet = "Пароль не установлен";
inline constexpr const char* kLoad = "Загрузить";
inline constexpr const char* kNew = "Новая";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kError = "Error";
inline constexpr const char* kStartTemperature = "Начало";
inline constexpr const char* kStep = "Шаг";
inline constexpr const char* kName = "Имя";
inline constexpr const char* kSave = "Записать";
inline constexpr const char* kExit = "Выход";
inline constexpr const char* kTableReadFailed = "Невозможно прочитать таблицу";
inline constexpr const char* kInfoReadFailed = "Невозможно прочитать  параметры таблицы";
// `TableCheck` does not compare names against this UTF-8 text. It compares against the same word
// as Windows-1251 bytes, kept in the thermotable code.
inline constexpr const char* kNoName = "НЕТ";
// `TableCheck` returns these three in this order of checks: step first, then a missing name, then
// a name longer than 5 bytes.
inline constexpr const char* kBadStep = "Неверен шаг температуры";
inline constexpr const char* kEnterName = "Введите имя таблицы";
inline constexpr const char* kNameTooLong = "Имя таблицы не более 5 символов !";
inline constexpr const char* kWritingTable = "Установка таблицы термопары...";
// Per the engine tests, a table write stops at the first data block that is not read back
// (`kBlockNotRead`) or that differs (`kBlockMismatch`). The two information block texts below
// cover the same cases for the last block.
inline constexpr const char* kBlockNotRead = "Блок данных таблицы не прочитан";
inline constexpr const char* kBlockMismatch = "Чтение  блока данных не адекватно записи";
inline constexpr const char* kInfoNotRead = "Блок параметров таблицы не прочитан";
inline constexpr const char* kInfoMismatch = "Чтение параметров таблицы не адекватно записи";
inline constexpr const char* kFileCreateFailed = "Невозможно создать Файл";
inline constexpr const char* kFileWriteFailed = "Невозможно записать Файл";
inline constexpr const char* kFileOpenFailed = "Невозможно открыть Файл";
inline constexpr const char* kFileReadFailed = "Невозможно прочитать Файл";

// Our own: a grid cell outside the microvolt range, with its row and column
// ("%1", "%2") and the range; the question before loading a file without
// the table mark, and its caption.
inline constexpr const char* kCellOutOfRange = "Строка %1, столбец %2: значение вне диапазона -32768..32767 мкВ";
// The question asked when a parsed file has `marked` false; the file is still readable.
inline constexpr const char* kUnmarkedFile = "Файл не похож на таблицу термопары. Загрузить?";
inline constexpr const char* kUnmarkedFileCaption = "Загрузка таблицы";
// The group of the table operations, the editor's caption and the file filter.
inline constexpr const char* kTableGroup = "Таблица термопары";
inline constexpr const char* kEditorGroup = "Редактор таблицы";
// Qt's file dialog filter syntax: entries separated by ";;", each a label with its patterns in
// parentheses.
inline constexpr const char* kFileFilter = "Таблица термопары (*.tbl);;Все файлы (*)";

}  // namespace morvell::rk3750::texts
