// Texts of the production service operations: the checksum check, the
// configuration reset, the protocol selection and the clock calibration.
#pragma once

namespace morvell::servicetexts {

// Shown with kProtocolWarningCaption in an OK/Cancel warning box before a protocol change; any
// answer but OK stops the change.
inline constexpr const char kProtocolWarning[] = "Смена протокола сделает устройство недоступным для Morvell.exe(нужен Tarvinex.exe).Продолжать?";
inline constexpr const char kProtocolWarningCaption[] = "Внимание";
inline constexpr const char* kChecksumOk = "(OK)Совпадает";
inline constexpr const char* kChecksumNoType = "Не могу получить тип устройства";
inline constexpr const char* kChecksumUnsupported = "Устройства не поддерживает контрольную сумму вычеслительной части";
inline constexpr const char* kChecksumNoData = "Не могу получить данные от устройства";
inline constexpr const char* kChecksumWrong = "(WRONG)Не совпадает";
// Title of the system box in which the firmware checksum command shows its result text.
inline constexpr const char* kChecksumCaption = "Сообщение";
inline constexpr const char* kResetOk = "(OK)Стерто";
inline constexpr const char* kResetWrite = "Sensor:Ошибка записи конфигурации";
inline constexpr const char* kResetMismatch = "SensorConfig:Несовпадение записаного и прочитаного";
inline constexpr const char* kFramesWrite = "FramesConfig:Ошибка записи конфигурации";
inline constexpr const char* kFramesMismatch = "FramesConfig:Несовпадение записаного и прочитаного";
// The protocol window's caption. The two protocol names and the OK and Cancel button labels
// follow.
inline constexpr const char* kProtocolCaption = "Установить протокол";
inline constexpr const char* kModbus = "Modbus";
inline constexpr const char* kIec101 = "МЭК 60870-101";
inline constexpr const char* kOk = "Ок";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kProtocolFailed = "Ошибка установки протокола";
inline constexpr const char* kRtcTitle = "Каалибровка  RTC";
inline constexpr const char* kTimerRunOk = "Достоверность";
inline constexpr const char* kProcessing = "Обработка";
inline constexpr const char* kTermination = "Решение принято";
inline constexpr const char* kStart = "Старт";
inline constexpr const char* kStartHint = "Обновить данные";
inline constexpr const char* kForward = "Вперед";
// These three are fragments with unmatched brackets. A caption needs them joined with a value
// after each opening bracket and kCaptionClose after each value.
inline constexpr const char* kCaptionStart = "Калибровка часов реального времени. Константа калибровки [ ";
inline constexpr const char* kCaptionClose = " ]";
inline constexpr const char* kCaptionHex = " Hex [ ";
inline constexpr const char* kSearchingDevice = "Поиск устройства...";
// A printf-style format taking two hexadecimal values and then one decimal value, in that order;
// the arguments passed must match.
inline constexpr const char* kNotSupported = "Устройство %X-%X Версия кода:%d, данную функцию не поддерживает";
inline constexpr const char* kSwitchToGenerator = "Переключите конвертор для работы с генератором частоты";
inline constexpr const char* kSearchingGenerator = "Поиск генератора...";
inline constexpr const char* kNoGenerator = "Генератор частоты не обнаружен !!!";
// Takes one decimal argument.
inline constexpr const char* kCalibrating = "Калибровка RTC: Калибратор %d";
inline constexpr const char* kNoResults = "Результаты измерений получить не удалось";
inline constexpr const char* kNotValid = "Результаты измерений не достоверны";
inline constexpr const char* kSettingCalibrator = "Установка калибратора RTC...";
inline constexpr const char* kImplausible = "Отклонение не в пределах разумного !!!";
inline constexpr const char* kSwitchToSensor = "Переключите конвертор для работы с датчиком";
// The second value is printed as at least two hexadecimal digits, zero-padded.
inline constexpr const char* kModelNotSupported = "Устройство модели %X-%02X данную функцию не поддерживает";
// Button labels and error texts for writing and reading coefficients back.
inline constexpr const char* kRatesOk = "Ok";
inline constexpr const char* kRatesEsc = "Esc";
inline constexpr const char* kRatesWriteFailed = "Ошибка записи коэфициентов";
inline constexpr const char* kRatesReadFailed = "Ошибка чтения коэфициентов";
inline constexpr const char* kRatesDiffer = "Коэфициенты не совпадают";
// Our texts: the bench measurement's early ends.
inline constexpr const char* kPrinterNoEdge = "Нет сигнала часов на порту принтера (бит 3 не меняется)";
// Like kPrinterNoEdge, an early-end text of the bench measurement, here when the LPT1 printer port
// cannot be used.
inline constexpr const char* kPrinterNoPort = "Порт принтера LPT1 недоступен";

}  // namespace morvell::servicetexts
