// The texts of the device search window, as the program shows them.
#pragma once

namespace morvell::findtexts {

// The window.
inline constexpr const char kCaption[] = "Поиск устройств";

// Names of the search channels and rows: a serial port, a transducer, a module,
// a serial channel with its speed, a network channel.
inline constexpr const char kComName[] = "COM%d";
inline constexpr const char kSensorName[] = "ПЦ %X-%X-%d.%d";
inline constexpr const char kModuleName[] = "RK %X-%X.%X";
inline constexpr const char kSerialChannel[] = "%s:%d";
inline constexpr const char kNetChannel[] = "NET:%s";
inline constexpr const char kNetPrefix[] = "NET:";

// A list line: " " name "; " serial "; 0x" address "; " channel "; " type.
inline constexpr const char kLineStart[] = " ";
inline constexpr const char kLineSeparator[] = "; ";
inline constexpr const char kLineAddress[] = "; 0x";

// The list's columns.
inline constexpr const char kColumnDevice[] = "Устройство";
inline constexpr const char kColumnSerial[] = "SN";
inline constexpr const char kColumnAddress[] = "Адрес";
inline constexpr const char kColumnChannel[] = "Канал";
inline constexpr const char kColumnComment[] = "Комментарий";

// Controls: captions and hints.
inline constexpr const char kAddressGroup[] = "Диапозон адресов для поиска(Hex)";
inline constexpr const char kMin[] = "Min";
inline constexpr const char kMax[] = "Max";
inline constexpr const char kFind[] = "Найти";
inline constexpr const char kFindHint[] = "Поиск устройства";
inline constexpr const char kCycles[] = "Циклов";
inline constexpr const char kStopFirst[] = "Стоп";
inline constexpr const char kStopFirstHint[] = "Прекращать поиск по первому найденному";
inline constexpr const char kLongFind[] = "Перебор";
inline constexpr const char kLongFindHint[] = "Искать путем перебора диапазона адресов";
inline constexpr const char kChannelsGroup[] = "Каналы поиска";
inline constexpr const char kRs232[] = "Rs232";
inline constexpr const char kNetwork[] = "Сеть";
inline constexpr const char kChannelCount[] = "Каналов ";
inline constexpr const char kDeviceCount[] = "Устройств";
inline constexpr const char kExit[] = "Выход";

// What a bad address text is replaced by.
inline constexpr const char kBadMinText[] = "0";
inline constexpr const char kBadMaxText[] = "FE";

// Activity texts and messages.
inline constexpr const char kNoChannelKind[] = "Нет выбранных каналов связи";
inline constexpr const char kScanningSerial[] = "Сканирование каналов RS232...";
inline constexpr const char kScanningNetwork[] = "Сканирование сети...";
inline constexpr const char kCannotOpenFormat[] = "%d: Порт %s: открыть невозможно";
inline constexpr const char kPortActivityFormat[] = "%s порта %s";
inline constexpr const char kScanningSpeeds[] = "Сканирование диапазона скоростей";
inline constexpr const char kScanningAddresses[] = "Сканирование диапазона адресов";
inline constexpr const char kRowCannotOpen[] = "Порт для выбранного устройства открыть невозможно";
inline constexpr const char kTwoDevicesNeeded[] = "Необходимо 2 дачика модели 4710";

}  // namespace morvell::findtexts
