// Texts of the reference instruments' errors, as the windows that started
// an operation show them.
#pragma once

namespace morvell::referencetexts {

// Most messages start with kError, then the instrument's name (kName31 or kName33), then one of
// the detail texts. Opening failures add kPortWord and the COM number before the detail.
inline constexpr const char* kError = "Ошибка: ";
inline constexpr const char* kPortWord = " СОМ";
inline constexpr const char* kNotOpened = " не открыт. ";
inline constexpr const char* kNoSpeed = " не могу установить скорость";
inline constexpr const char* kNoGetState = " не могу получить состояние  ";
inline constexpr const char* kNoSetState = " не могу установить состояние  ";
inline constexpr const char* kNoTimeout = " не могу установить таймаут ";
inline constexpr const char* kNotPurged = " COM not Purged. ";
// On a write failure this word comes between kError and the name, not after them.
inline constexpr const char* kWriteWord = " Записи ";
inline constexpr const char* kSilent = " не отвечает ";
inline constexpr const char* kErrorAnswer = "на запрос прислал ошибку. ";
inline constexpr const char* kBadSync = " байт синхронизации не правильный";
// Raised by itself, with neither kError nor a name before it.
inline constexpr const char* kNoLength = " Ошибка:  чтения DataLength. ";
inline constexpr const char* kNoData = " чтения данных. ";
inline constexpr const char* kBadCrc = " CRC полученного пакета не совпало. ";
// The whole message raised once the caller's stop flag is set.
inline constexpr const char* kExitMessage = "ExitMessage";
inline constexpr const char* kUnknownKind = "Неизвестный тип KV31";
// The kind number is appended to this text, shown under kKindBoxCaption.
inline constexpr const char* kKindBox = "KVVersion ==";
inline constexpr const char* kKindBoxCaption = "Ошибка";
inline constexpr const char* kName31 = "ЭнергоМонитор 3.1";
inline constexpr const char* kName33 = "ЭнергоМонитор 3.3";

}  // namespace morvell::referencetexts
