// The texts of the temperature converter window (UTF-8), as the system shows them.
#pragma once

namespace morvell::rk3758::texts {

// The prefix ends with a space, so the name can follow it directly.
inline constexpr const char kMakerHintPrefix[] = "Калиброванно фирмой ";
inline constexpr const char kMaker[] = "Квартон";
inline constexpr const char kUserHint[] = "Калиброванно пользователем";
// The state column of each sensor line: OK when the sensor answered, ERR otherwise.
inline constexpr const char kOk[] = "OK";
inline constexpr const char kErr[] = "ERR";
inline constexpr const char kTemperature[] = "Температура";
inline constexpr const char kStop[] = "Останов";
inline constexpr const char kReadingData[] = "Чтение данных...";
inline constexpr const char kRead[] = "Читать";
// The information message that ReadSensorCount adds for a count of 0.
inline constexpr const char kNoSensors[] = "Нет присоединенных устройств";
inline constexpr const char kAddressed[] = "Адресный";
inline constexpr const char kPlain[] = "Обычный";
// Addressed line: a two-digit number, the seven identifier bytes as two-digit upper-case hex, the
// temperature with four decimals and the state, with the fields split by semicolons.
inline constexpr const char kAddressedLine[] = "%.2d;%.2X%.2X%.2X%.2X%.2X%.2X%.2X;%3.4f;%s";
// Replaces kFullTail inside kAddressedLine when rounding is on; kFullTail must stay text that
// kAddressedLine contains, or the find in SensorLine returns npos and std::string::replace throws.
inline constexpr const char kRoundedTail[] = "%3.1f";
// Plain line: the identifier column holds a single space.
inline constexpr const char kPlainLine[] = "%.2d; ;%3.4f;%s";
inline constexpr const char kFullTail[] = "%3.4f";
inline constexpr const char kOkButton[] = "Ok";
inline constexpr const char kInitGroup[] = "Инициализация";
inline constexpr const char kAgain[] = "Заново";
inline constexpr const char kRound[] = "Округление";
inline constexpr const char kReallyNeeded[] = "Действительно необходимо ?";
inline constexpr const char kInitialising[] = "Инициализация....";
inline constexpr const char kReferenceGroup[] = "По образцовой температуре";
inline constexpr const char kMessageCaption[] = "Сообщение";
inline constexpr const char kPwm[] = "ШИМ";
inline constexpr const char kRun[] = "Run";
inline constexpr const char kStopButton[] = "Stop";
inline constexpr const char kPassword[] = "Пароль";
inline constexpr const char kSet[] = "Установить";
inline constexpr const char kNotSupported[] = "Данная версия устройства не поддерживает это";
// The engine's failure messages for the setpoint and telecontrol writes and reads and for the
// password change; a mismatch on read-back wraps the write text in the check message.
inline constexpr const char kLimitsWriteFailed[] = "Ошибка записи уставок";
inline constexpr const char kLimitsReadFailed[] = "Ошибка чтения уставок";
inline constexpr const char kTuWriteFailed[] = "Ошибка записи ТУ";
inline constexpr const char kTuReadFailed[] = "Ошибка чтения ТУ";
inline constexpr const char kPasswordNotSet[] = "Пароль не установлен";
// The firmware checksum check: its result codes 1..4.
inline constexpr const char kChecksumNoType[] = "Не могу получить тип устройства";
inline constexpr const char kChecksumUnsupported[] = "Устройства не поддерживает контрольную сумму вычеслительной части";
// Returned when the checksum command gets no answer.
inline constexpr const char kChecksumNoData[] = "Не могу получить данные от устройства";
// Returned when the module's checksum differs from the library's constant.
inline constexpr const char kChecksumWrong[] = "(WRONG)Не совпадает";
// A sensor count beyond what one read carries (%1 the count, %2 the capacity).
inline constexpr const char kTooManySensors[] = "Датчиков %1: за один запрос читается не более %2";

}  // namespace morvell::rk3758::texts
