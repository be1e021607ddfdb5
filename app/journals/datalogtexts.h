// Texts of the averaged-data log window, as the system has always shown them;
// the last one reports a log file that could not be written.
#pragma once

namespace morvell::datalogtexts {

inline constexpr const char* kCaption = "Усредненые данные";
inline constexpr const char* kCountLabel = "Количество отсчетов";
inline constexpr const char* kRead = "Читать";
inline constexpr const char* kStop = "Останов";
inline constexpr const char* kReadDone = "Чтение";
inline constexpr const char* kHeader = "Заголовок";
inline constexpr const char* kIdentityNotRead = "Тип устройства не получен";
inline constexpr const char* kDeviceHeader = "Device      ,Model  ,SerialN          ,";
inline constexpr const char* kPhaseHeader = "I        ,U      ,Ul     ,Pa     ,Pr     ,PaSum  ,PrSum  ,F       ,";
inline constexpr const char* kFilePrefix = "MediumPhaseData";
inline constexpr const char* kFileNotWritten = "Файл не записан: ";

}  // namespace morvell::datalogtexts
