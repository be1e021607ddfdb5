// The frame view's texts.
#pragma once

namespace morvell::frametexts {

inline constexpr const char kCaption[] = "Кадры";
inline constexpr const char kOpen[] = "Кадры...";
inline constexpr const char kPause[] = "Пауза";
inline constexpr const char kClear[] = "Очистить";
inline constexpr const char kCopy[] = "Копировать";
inline constexpr const char kSave[] = "Сохранить...";
inline constexpr const char kFind[] = "Найти";
inline constexpr const char kAddress[] = "Адрес:";
inline constexpr const char kCommand[] = "Команда:";
inline constexpr const char kVerdict[] = "Результат:";
inline constexpr const char kAll[] = "все";
inline constexpr const char kErrors[] = "только ошибки";
// QString::arg placeholders: %1 shown, %2 kept, %3 dropped.
inline constexpr const char kStatus[] = "Кадров: %1 из %2, отброшено старых: %3";
inline constexpr const char kSaveCaption[] = "Сохранить кадры";
// %1 takes the file name.
inline constexpr const char kSaveFailed[] = "Файл %1 не записан";
// A Qt file dialog filter list; filters are separated by ";;".
inline constexpr const char kTextFiles[] = "Текст (*.txt);;Все файлы (*)";

// Ten headers, one per column formatted by TFrameModel::data; the empty fourth one heads the
// direction-arrow column.
inline constexpr const char* kColumns[] = {"Время, с", "Часы", "Δ, мс", "", "Канал", "Адрес",
                                           "Команда", "Длина", "Результат", "Байты"};
// By verdict: good, crc, length, address, timeout, discarded, send-failed.
inline constexpr const char* kVerdicts[] = {"норма",      "ошибка CRC",    "длина",       "чужой адрес",
                                            "нет ответа", "поздний ответ", "не отправлен"};

}  // namespace morvell::frametexts
