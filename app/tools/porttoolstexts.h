// The texts of the port monitor, the port selection and the two line tests.
#pragma once

namespace morvell::porttools {

// Captions of the monitor's value labels, in the order of its table.
inline constexpr const char* kStatCaptions[] = {
    "Передано байт",
    "Принято байт",
    "Передано пакетов",
    "Принято кадров",
    "Принято END пакетов",
    "Принято HEAD пакетов",
    "Принято DATA пакетов",
    "Последняя команда (Hex)",
    "Последний адрес (Hex)",
    "HEAD 1 байт",
    "HEAD 2 байт",
    "Ожидается байт данных",
    "Принято байт данных",
    "Длина кадра",
    "COM: маска ошибок (Hex)",
    "Ошибки передачи",
    "Ошибки приема",
    "Заголовок не получен",
    "Принято меньше ",
    "Принято 0 байт",
    "Ошибки CRC Head пакетов",
    "Ошибки CRC Data пакетов",
    "Ошибки CRC End пакетов",
    "Не совпадение длинны",
};

inline constexpr const char kUsedPortsCaption[] = "COM Порты";
inline constexpr const char kReset[] = "Ok";
inline constexpr const char kResetLabel[] = "Сброс статистики";
inline constexpr const char kMonitorCaption[] = "Статистика коммуникационного порта ";
inline constexpr const char kSave[] = "Сохранить";
inline constexpr const char kSelectAll[] = "Выделить Все";
inline constexpr const char kClearAll[] = "Убрать Все";
inline constexpr const char kExit[] = "Выход";
inline constexpr const char kChannelTestCaption[] = "Тестирование канала";
inline constexpr const char kPingCaption[] = "Ping";
inline constexpr const char kPort[] = "Порт";
inline constexpr const char kSpeed[] = "Скорость";
inline constexpr const char kCycle[] = "Цикл";
inline constexpr const char kPacket[] = "Пакет";
inline constexpr const char kDevice[] = "Устройство";
inline constexpr const char kAddress[] = "Адрес";
inline constexpr const char kCycles[] = "Циклов";
inline constexpr const char kCyclesHint[] = "Количество циклов";
inline constexpr const char kPackets[] = "Пакетов";
inline constexpr const char kPacketsHint[] = "Количество пакетов в цикле";
inline constexpr const char kRun[] = "Начать";
inline constexpr const char kRunHint[] = "Начало теста";
inline constexpr const char kSource[] = "Источник";
inline constexpr const char kDestination[] = "Приемник";
inline constexpr const char kLength[] = "Длина";
inline constexpr const char kSearching[] = "Поиск активных устройств....";
inline constexpr const char kTesting[] = "Тестирование канала связи....";
// printf-style: two hex fields, then two decimal fields.
inline constexpr const char kTransducerName[] = "ИПЦ %X-%X-%d.%d";
// printf-style: three hex fields.
inline constexpr const char kModuleName[] = "RK %X-%X.%X";
inline constexpr const char kTooFewPorts[] = "В системе не хватает активных каналов связи";
// printf-style with the port number: 3 gives "COM3".
inline constexpr const char kPortFormat[] = "COM%d";
// Said by TPortLoopTest::Run when source and destination are the same port, before either is
// opened.
inline constexpr const char kSamePort[] = "Не правильный выбор COM портов";
inline constexpr const char kPortPrefix[] = "COM";
// Said when either port fails to open; any port that did open is closed first.
inline constexpr const char kCannotOpen[] = "Не могу открыть один из выбранных COM портов";
// Formatted by QString::asprintf with the speed in bits per second, for example 9600; ends the
// run.
inline constexpr const char kSourceSpeed[] = "Не могу установить скорость %d в порту источнике";
// Same as for the source, for the destination port.
inline constexpr const char kDestinationSpeed[] = "Не могу установить скорость %d в порту приемнике";
// Said once per speed, on the first failed write among its cycles; the remaining cycles still run.
inline constexpr const char kWriteFailed[] = "Почемуто не пишется в  COM порт";
// Passed to Led after the last speed, replacing the cycle number.
inline constexpr const char kEnd[] = "End";

}  // namespace morvell::porttools
