// The texts of the server selection window.
#pragma once

namespace morvell::servernt {

// Caption, labels, hints and status texts of the server selection window, kept as narrow UTF-8
// string constants.
inline constexpr const char kCaption[] = "Выбор сервера";
inline constexpr const char kListHint[] = "Список доступных серверов";
inline constexpr const char kSelectedLabel[] = "Выбран сервер";
inline constexpr const char kSelectedHint[] = "Выбранный сервер";
inline constexpr const char kAccept[] = "Принять";
inline constexpr const char kAcceptHint[] = "Пдтвердить выбор";
inline constexpr const char kConnect[] = "Соединить";
inline constexpr const char kConnectHint[] = "Подключиться к серверу";
inline constexpr const char kExit[] = "Выход";
inline constexpr const char kScanning[] = "Сканирование сети...";
// A printf-style format with two %s fields, so both arguments must be C strings; the result starts
// with a space.
inline constexpr const char kLineFormat[] = " %s; %s";
inline constexpr const char kTrying[] = "Попытка соединения...";
inline constexpr const char kComputer[] = "Компьютер";
// Starts with a space and has no subject of its own, so it only reads as a sentence when appended
// to text that comes before it.
inline constexpr const char kNoService[] = " в данный момент не поддерживает сетевой сервис";

}  // namespace morvell::servernt
