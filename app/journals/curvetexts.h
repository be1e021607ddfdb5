// Texts of the fault curve window, as the system has always shown them; the
// last group belongs to what the window offers beyond them.
#pragma once

namespace morvell::curvetexts {

inline constexpr const char* kCaption = "Форма кривой";
inline constexpr const char* kCurrentChart = "Ток по фазам";
inline constexpr const char* kVoltageChart = "Напряжение по фазам";
inline constexpr const char* kMin = "Min";
inline constexpr const char* kMinHint = "Минимальное количество";
inline constexpr const char* kMax = "Max";
inline constexpr const char* kMaxHint = "Максимальное количество";
inline constexpr const char* kGet = "Получить";
inline constexpr const char* kGetHint = "Получить данные для построения кривой";
inline constexpr const char* kStop = "Стоп";
inline constexpr const char* kRecordCountHint = "Количество записей для чтения";
// ReadBufferCount's error when command 34 gets no answer.
inline constexpr const char* kBufferCountFailed = "Ошибка чтения колличества буферов кривой";
inline constexpr const char* kZoomIn = "Увеличить";
inline constexpr const char* kZoomOut = "Уменьшить";
inline constexpr const char* kView3D = "Формат 3D";
// Differs from kGet only by the trailing space.
inline constexpr const char* kGetStopped = "Получить ";
inline constexpr const char* kGetStoppedHint = "Показать остановленные буферы кривой";
inline constexpr const char* kResume = "Продолжить";
inline constexpr const char* kResumeHint = "Продолжить запись кривой";
inline constexpr const char* kBufferGroup = "Номер Буфера";
inline constexpr const char* kRecordingStopped = "Останов";
inline constexpr const char* kRecordingStoppedHint = "Запись кривой остановлена";
inline constexpr const char* kRecording = "Запись";
inline constexpr const char* kRecordingHint = "Запись кривой активна";
inline constexpr const char* kErrorCaption = "Ошибка";
// Read fails with this when ipcGetSensorState does not answer.
inline constexpr const char* kStateNotRead = "Состояние датчика не прочитано";
// Read fails with this when byte 1 of the state has bit 0x40 set; checked before the buffer
// number.
inline constexpr const char* kBusy = "Данные читаются другим контроллером, ожидайте завершения";
// Read fails with this for a buffer number outside 0..7.
inline constexpr const char* kBadBuffer = "Не правильный номер буфера кривой";
// Shown through the context before the first block.
inline constexpr const char* kReading = "Чтение";
// Shown after every failed try of a block.
inline constexpr const char* kRetry = "Повтор";
// Shown once all blocks are in, before decoding.
inline constexpr const char* kOk = "OK";
// Shown on a stop or when a block's tries are exhausted; the outcome then carries no message.
inline constexpr const char* kError = "Error";
inline constexpr const char* kPhaseA = "Фаза A";
inline constexpr const char* kPhaseB = "Фаза B";
inline constexpr const char* kPhaseC = "Фаза С";
inline constexpr const char* kResuming = "Возобновление записи кривой";
// Resume's error when the state cannot be read after the pause.
inline constexpr const char* kResumeStateNotRead = "Состояние записи кривой не прочитано";
// Resume's error when bit 0x80 of state byte 1 is still set after the pause.
inline constexpr const char* kResumeFailed = "Возобновление запись кривой не выполнено";
// Resume's information when recording runs again.
inline constexpr const char* kResumed = "Запись кривой активизированна";
inline constexpr const char* kReporting = "Формирование отчета";
inline constexpr const char* kReportFile = "Curve.txt";

// The report label and the exports.
inline constexpr const char* kReport = "Отчет Curve.txt";
inline constexpr const char* kSaveCsv = "CSV";
inline constexpr const char* kSaveCsvTitle = "Сохранить кривую в CSV";
inline constexpr const char* kCsvFilter = "CSV (*.csv)";
inline constexpr const char* kSavePng = "PNG";
inline constexpr const char* kSavePngTitle = "Сохранить графики в PNG";
inline constexpr const char* kPngFilter = "PNG (*.png)";
inline constexpr const char* kFileNotWritten = "Файл не записан: ";

}  // namespace morvell::curvetexts
