// Texts of the main window, its menus and its dialogs, as the program shows them.
#pragma once

namespace morvell::maintexts {

// The texts are UTF-8 byte strings; callers turn them into QString with Utf8 or QString::fromUtf8.
inline constexpr const char kDesignCaption[] = "Morvell";
// Ends with a space so that whatever is appended after it stays apart from the last word.
inline constexpr const char kCaptionPrefix[] = "Программа Morvell, версии ";
inline constexpr const char kPictureText[] = "Квартон";
inline constexpr const char kExitCaption[] = "Выход";
inline constexpr const char kExitHint[] = "Выход из программы (Esc)";
inline constexpr const char kHelpCaption[] = "Помощь";
inline constexpr const char kHelpHint[] = "Как пользоваться программой";
inline constexpr const char kActivityHint[] = "Выполняемая операция";
// This prefix and the next four end with a space, leaving room for the value or address that
// follows.
inline constexpr const char kDeviceCountPrefix[] = "ПЦ 4710: ";
inline constexpr const char kModuleSensorPrefix[] = "ИПЦ ";
inline constexpr const char kModulePrefix[] = "РК ";
inline constexpr const char kReadStatusPrefix[] = "Чтение: Адрес ";
inline constexpr const char kSearchStatusPrefix[] = "Поиск: Адрес ";
// The two status words are kept in Latin letters.
inline constexpr const char kStatusOk[] = "Ok";
inline constexpr const char kStatusError[] = "Error";
// Captions of the two TGetData buttons: the first accepts the dialog, the second rejects it.
inline constexpr const char kGetDataExecute[] = "Выполнить";
inline constexpr const char kGetDataExit[] = "Выход";
// Each Caption and Label pair below is the window title and the field label of one number
// question.
inline constexpr const char kReadPeriodCaption[] = "Введите интервал для чтения данных";
inline constexpr const char kReadPeriodLabel[] = "Интервал (ms)";
// Like kBuildPeriodCaption, this caption ends with a trailing space.
inline constexpr const char kPassCountCaption[] = "Введите количество проходов ";
inline constexpr const char kPassCountLabel[] = "Количество проходов";
inline constexpr const char kBuildPeriodCaption[] = "Введите периодичность чтения ";
inline constexpr const char kBuildPeriodLabel[] = "Периодичность (ms)";
inline constexpr const char kTimeoutCaption[] = "Введите константу тайм-аута чтения";
inline constexpr const char kTimeoutLabel[] = "Тайм-аут(ms)";
inline constexpr const char kRtcConstantCaption[] = "Введите константу калибровки RTC";
inline constexpr const char kRtcConstantLabel[] = "Константа";
inline constexpr const char kFixedDataItem[] = "Читать фиксированные данные";
inline constexpr const char kPreciseDataPage[] = "Точные данные";
inline constexpr const char kPhasesPage[] = "Фазы ";
// The item's caption and the two hints below describe one-sensor mode, switched on and off.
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
// Used together with kHexSuffix, which marks the address as hexadecimal.
inline constexpr const char kDeviceAddressPrefix[] = "Адрес устройства: ";
inline constexpr const char kHexSuffix[] = " (Hex)";
// The two texts name what each password grants access to.
inline constexpr const char kSetpointPasswordText[] = "доступа к уставкам";
inline constexpr const char kDropPasswordText[] = "сброса счетчиков,стирания журналов";
inline constexpr const char kChecksumBoxCaption[] = "Сообщение";
inline constexpr const char kPasswordResetHint[] = "Сброс паролей у  датчика 04  с версией  > 6 ";
inline constexpr const char kOldSeriesFrequency[] = "Подстройка датчика частоты 717Ч";
inline constexpr const char kOldSeriesCurrent[] = "Подстройка датчика тока 716";
inline constexpr const char kOldSeriesVoltage[] = "Подстройка датчика напряжения 717";
// Items built by TPortMenu::Build, which stores each of them in portItems_ under its object name.
inline constexpr const char kWorkPortItem[] = "Рабочий порт";
inline constexpr const char kOpenPortMenu[] = "Открыть порт";
// The status tip of "Открыть порт" and of each of its COM1 to COM20 items.
inline constexpr const char kOpenPortHint[] = "Открыть порт  наугад (без сканирования системы)";
inline constexpr const char kUsedPortsItem[] = "Используемые COM порты";
inline constexpr const char kTimeoutItem[] = "Тайм-аут приема";
inline constexpr const char kPortSpeedItem[] = "Скорость передачи";
// Hints for the checkable "Клиент" and "Сервер" items.
inline constexpr const char kClientHint[] = "Сетевой клиент";
inline constexpr const char kServerHint[] = "Сетевой сервер устройств";
// The hidden canal group; its items carry the values 1, 2, 3 and 241, in this order.
inline constexpr const char kCanalMenu[] = "Канал  передачи данных";
inline constexpr const char kCanalDirect[] = "Прямой";
// This mark carries the value 2 in the canal group.
inline constexpr const char kCanalRadio[] = "JDT DLxx";
inline constexpr const char kCanalModem[] = "Модем";
inline constexpr const char kCanalVirtual[] = "Виртуальный";
// The hidden RTS group; "Нет" carries 3, "Система" 1 and "Драйвер" 2, so the order does not follow
// the values.
inline constexpr const char kRtsMenu[] = "Использование сигнала RTS";
// Its value 3 is also what SyncCanalMarks checks when ModeRTS matches no item.
inline constexpr const char kRtsNone[] = "Нет";
inline constexpr const char kRtsSystem[] = "Система";
inline constexpr const char kRtsDriver[] = "Драйвер";

}  // namespace morvell::maintexts
