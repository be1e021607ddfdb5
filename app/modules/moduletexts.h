// The texts every module window shares (UTF-8), as the system shows them;
// a family's own texts are in its folder.
#pragma once

namespace morvell::moduletexts {

inline constexpr const char* kSeries = "Серия";
inline constexpr const char* kType = "Тип";
inline constexpr const char* kVersion = "Версия";
inline constexpr const char* kNumber = "Номер";
inline constexpr const char* kRead = "Читать";
inline constexpr const char* kReadHint = "Чтение данных";
inline constexpr const char* kStop = "Останов";
inline constexpr const char* kStopHint = "Остановить чтение данных";
inline constexpr const char* kReset = "&Сброс";
inline constexpr const char* kResetHint = "Сброс байта состояния";
inline constexpr const char* kConfiguration = "&Конфигурация";
inline constexpr const char* kReadButton = "&Читать";
inline constexpr const char* kSet = "&Задать";
inline constexpr const char* kExit = "&Выход";
inline constexpr const char* kWritingConfiguration = "Запись конфигурации...";
inline constexpr const char* kReadingConfiguration = "Чтение конфигурации...";
inline constexpr const char* kComparing = "Сравнение...";

}  // namespace morvell::moduletexts
