// The texts of the utilities: the interface converter, the firmware
// checksum comparison, the reconfiguration and the bench tests.
#pragma once

namespace morvell::utilitytexts {

// The interface converter.
inline constexpr const char* kConverterCaption = "Преобразователь интерфейса";
// Converter texts; the ones with format specifiers are filled through printf-style formatting.
inline constexpr const char* kServiceOperations = "Операции конфигурации";
inline constexpr const char* kBuildButton = "Конфигурировать";
inline constexpr const char* kFindButton = "Найти";
inline constexpr const char* kGetButton = "&Получить";
inline constexpr const char* kSetButton = "&Установить";
inline constexpr const char* kExitButton = "В&ыход";
inline constexpr const char* kSearching = "Поиск устройства";
inline constexpr const char* kNotFound = "Устройство не обнаружено";
// Takes the model as an unsigned hex value, then two integers for the version.
inline constexpr const char* kModelFormat = "RK %X Версия %d.%d";
// Takes three integers.
inline constexpr const char* kDateFormat = "%d/%d/%d";
inline constexpr const char* kWriting = "Запись данных конфигурации";
// Takes the speed as an integer.
inline constexpr const char* kNoAnswerAtSpeed = "На скорости %d устройство не ответило";
inline constexpr const char* kChecking = "Проверка записи данных";
inline constexpr const char* kRs232Differs = "Нет адекватности: Скорость канала RS232";
inline constexpr const char* kRs485Differs = "Нет адекватности: Скорость канала RS485";
inline constexpr const char* kSerialDiffers = "Нет адекватности: Серийный номер";
inline constexpr const char* kHardwareDiffers = "Нет адекватности: Версия оборудования";
inline constexpr const char* kSoftwareDiffers = "Нет адекватности: Версия программы";
inline constexpr const char* kDateDiffers = "Нет адекватности: Дата изготовления";
// Success text shown after the written data has been checked.
inline constexpr const char* kConfigured = "Конфигурация успешно завершена";

// The firmware checksum comparison.
inline constexpr const char* kHexCrcCaption = "Проверка CRC прошивки";
inline constexpr const char* kCheckButton = "Проверить";
// Shown in the system box when the device at the request's address gives no data; the test reaches
// it with address 7.
inline constexpr const char* kNoData = "Не могу получить данные от устройства";
inline constexpr const char* kBoxCaption = "Сообщение";
// Shown in the system box when the typed number and the device's checksum differ.
inline constexpr const char* kDiffers = "Не совпадает введенное число с числом устройства";

// The reconfiguration.
inline constexpr const char* kReconfiguring = "Реконфигурация...";
// Takes the device's serial number as an integer.
inline constexpr const char* kNotListed = "Датчик с номером %d - реконфигурации не подлежит";
inline constexpr const char* kReadFailed = "Чтение коэффициентов не выполнено";
// Takes the serial number; the tests expect it with 2838, the simulated device's serial, on a
// second reconfiguration of the same device.
inline constexpr const char* kAlreadyDone = "Датчик с номером %d уже реконфигурирован";
inline constexpr const char* kWritingCoefficients = "Запись новых коэффициентов";
inline constexpr const char* kWriteFailed = "Запись коэффициентов -  не выполнено";
// The only message the tests expect after a first successful reconfiguration.
inline constexpr const char* kDone = "Реконфигурация завершена";
inline constexpr const char* kMenuItem = "К-Реконфигурация";

// The bench tests.
inline constexpr const char* kTestCaption = "Тестовые операции";
inline constexpr const char* kStart = "Начать";
inline constexpr const char* kStop = "Стоп";
// The leading spaces are part of the text.
inline constexpr const char* kAddressMark = "  pcАдрес-";
inline constexpr const char* kScanning = "Сканирование канала...";
inline constexpr const char* kNoDevice = "В канале нет устройства 4710-04-06";
// A literal file name; it is not a format.
inline constexpr const char* kDataFile = "DataXXX.txt";
// A two-digit decimal run number followed by a two-digit uppercase hex value.
inline constexpr const char* kRunFormat = "Run %.2d-%.2X: ";
// One byte as two hex digits; each is followed by a comma and a space, and `kRunEnd` closes the
// line.
inline constexpr const char* kByteFormat = "%.2X, ";
inline constexpr const char* kFileWriteFailed = "Невозможно записать Файл";
inline constexpr const char* kRunEnd = "End\n";
// Takes a C string.
inline constexpr const char* kStopFormat = "Стоп : %s\n";

}  // namespace morvell::utilitytexts
