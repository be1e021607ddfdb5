// Texts of the main window, its menus and the device catalogue, as the
// program shows them. Generated; do not edit by hand.
#pragma once

namespace morvell::maintexts {

inline constexpr const char kDesignCaption[] = "Morvell";
inline constexpr const char kCaptionPrefix[] = "Программа Morvell, версии ";
inline constexpr const char kPictureText[] = "Квартон";
inline constexpr const char kExitCaption[] = "Выход";
inline constexpr const char kExitHint[] = "Выход из программы (Esc)";
inline constexpr const char kHelpCaption[] = "Помощь";
inline constexpr const char kHelpHint[] = "Как пользоваться программой";
inline constexpr const char kActivityHint[] = "Выполняемая операция";
inline constexpr const char kDeviceCountPrefix[] = "ПЦ 4710: ";
inline constexpr const char kModuleSensorPrefix[] = "ИПЦ ";
inline constexpr const char kModulePrefix[] = "РК ";
inline constexpr const char kReadStatusPrefix[] = "Чтение: Адрес ";
inline constexpr const char kSearchStatusPrefix[] = "Поиск: Адрес ";
inline constexpr const char kStatusOk[] = "Ok";
inline constexpr const char kStatusError[] = "Error";
inline constexpr const char kGetDataExecute[] = "Выполнить";
inline constexpr const char kGetDataExit[] = "Выход";
inline constexpr const char kAddressCaption[] = "Введите адрес устройства";
inline constexpr const char kAddressLabel[] = "Адрес устройства (Hех)";
inline constexpr const char kNewAddressCaption[] = "Введите новый адрес устройства";
inline constexpr const char kOldAddressCaption[] = "Введите старый адрес устройства";
inline constexpr const char kPasswordCaption[] = "Введите цифровой пароль";
inline constexpr const char kPasswordLabel[] = "Цифровой пароль";
inline constexpr const char kPasswordInitial[] = "0";
inline constexpr const char kOldPasswordCaption[] = "Введите старый пароль доступа";
inline constexpr const char kNewPasswordCaption[] = "Введите новый пароль доступа";
inline constexpr const char kReadPeriodCaption[] = "Введите интервал для чтения данных";
inline constexpr const char kReadPeriodLabel[] = "Интервал (ms)";
inline constexpr const char kPassCountCaption[] = "Введите количество проходов ";
inline constexpr const char kPassCountLabel[] = "Количество проходов";
inline constexpr const char kBuildPeriodCaption[] = "Введите периодичность чтения ";
inline constexpr const char kBuildPeriodLabel[] = "Периодичность (ms)";
inline constexpr const char kTimeoutCaption[] = "Введите константу тайм-аута чтения";
inline constexpr const char kTimeoutLabel[] = "Тайм-аут(ms)";
inline constexpr const char kRtcConstantCaption[] = "Введите константу калибровки RTC";
inline constexpr const char kRtcConstantLabel[] = "Константа";
inline constexpr const char kMaskCaption[] = "Установка маски чтения данных";
inline constexpr const char kMaskLabel[] = "Маска чтения данных (hex)";
inline constexpr const char kFixedDataItem[] = "Читать фиксированные данные";
inline constexpr const char kPreciseDataPage[] = "Точные данные";
inline constexpr const char kPhasesPage[] = "Фазы ";
inline constexpr const char kOneSensorItem[] = "Отключить запрос адреса";
inline constexpr const char kClientItem[] = "Клиент";
inline constexpr const char kServerItem[] = "Сервер";
inline constexpr const char kOneSensorHintOn[] = "Однократный запрос адреса";
inline constexpr const char kOneSensorHintOff[] = "Постоянный запрос адреса";
inline constexpr const char kIndicatorsPage[] = "Индикаторы";
inline constexpr const char kVerifyItem[] = "Поверка датчика";
inline constexpr const char kModemItem[] = "Настройка модема";
inline constexpr const char kReconfigItem[] = "К-Реконфигурация";
inline constexpr const char kTwoChannelsItem[] = "Два канала данных";
inline constexpr const char kProtocolWarning[] = "Смена протокола сделает устройство недоступным для Morvell.exe(нужен Tarvinex.exe).Продолжать?";
inline constexpr const char kProtocolWarningCaption[] = "Внимание";
inline constexpr const char kDeviceAddressPrefix[] = "Адрес устройства: ";
inline constexpr const char kHexSuffix[] = " (Hex)";
inline constexpr const char kSetpointPasswordText[] = "доступа к уставкам";
inline constexpr const char kDropPasswordText[] = "сброса счетчиков,стирания журналов";
inline constexpr const char kChecksumBoxCaption[] = "Сообщение";
inline constexpr const char kPasswordResetHint[] = "Сброс паролей у  датчика 04  с версией  > 6 ";
inline constexpr const char kOldSeriesFrequency[] = "Подстройка датчика частоты 717Ч";
inline constexpr const char kOldSeriesCurrent[] = "Подстройка датчика тока 716";
inline constexpr const char kOldSeriesVoltage[] = "Подстройка датчика напряжения 717";
inline constexpr const char kWorkPortItem[] = "Рабочий порт";
inline constexpr const char kOpenPortMenu[] = "Открыть порт";
inline constexpr const char kOpenPortHint[] = "Открыть порт  наугад (без сканирования системы)";
inline constexpr const char kUsedPortsItem[] = "Используемые COM порты";
inline constexpr const char kTimeoutItem[] = "Тайм-аут приема";
inline constexpr const char kPortSpeedItem[] = "Скорость передачи";
inline constexpr const char kClientHint[] = "Сетевой клиент";
inline constexpr const char kServerHint[] = "Сетевой сервер устройств";
inline constexpr const char kCanalMenu[] = "Канал  передачи данных";
inline constexpr const char kCanalDirect[] = "Прямой";
inline constexpr const char kCanalRadio[] = "JDT DLxx";
inline constexpr const char kCanalModem[] = "Модем";
inline constexpr const char kCanalVirtual[] = "Виртуальный";
inline constexpr const char kRtsMenu[] = "Использование сигнала RTS";
inline constexpr const char kRtsNone[] = "Нет";
inline constexpr const char kRtsSystem[] = "Система";
inline constexpr const char kRtsDriver[] = "Драйвер";
inline constexpr const char kUnsupportedFormat[] = "Устройство модели %X-%02X данную функцию не поддерживает";
inline constexpr const char kNoCurveFormat[] = "Данная модификация модели %X-%02X не имеет поддержки кривой";
inline constexpr const char kNoAnswerPlain[] = "Устройство не ответило";
inline constexpr const char kSearchingDevices[] = "Поиск устройств...";
inline constexpr const char kNoDevicesOnLine[] = "В канале нет устройств";
inline constexpr const char kTestingSpeedFormat[] = "Проверка скорости:%d";
inline constexpr const char kSpeedErrorFormat[] = "Ошибка скорости:%d";

// Device type names by model code; the last entry is the one for any other code.
struct TDeviceTypeNameRow { int code; const char* name; };
inline constexpr TDeviceTypeNameRow kDeviceTypeNames[] = {
    {0x4710, "Измерительный преобразователь цифровой"},
    {0x0517, "Измерительный преобразователь цифровой"},
    {0x3741, "Восьмиканальный дискретный вывод"},
    {0x3742, "Дискретный ввод:8 каналов,4 счетчика"},
    {0x3743, "Дискретный вводвывод"},
    {0x3744, "Преобразователь интерфейса Rs232-Rs485"},
    {0x3747, "Одноканальный аналоговый вывод"},
    {0x3750, "Одноканальный аналоговый ввод"},
    {0x3751, "Восьмисегментный индикатор"},
    {0x3758, "Преобразователь измерительный температуры РК3758Ц"},
    {0x3760, "Указатель положения автотрансформатора"},
    {-1, "Неизвестное устройство"},
};

}  // namespace morvell::maintexts
