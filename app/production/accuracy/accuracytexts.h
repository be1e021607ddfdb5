// Texts of the accuracy tools: averaged values, the comparison with a
// reference transducer and the phase data log.
#pragma once

namespace morvell::accuracytexts {

inline constexpr const char* kAvCaption = "Средние значения по фазам";
inline constexpr const char* kDartCaption = "Сравнение с эталоном";
inline constexpr const char* kPhaseLogCaption = "PhaseDataLog";
inline constexpr const char* kGet = "Получить";
inline constexpr const char* kSave = "Записать";
inline constexpr const char* kPrint = "Печать";
inline constexpr const char* kExit = "Выход";
inline constexpr const char* kRead = "Читать";
inline constexpr const char* kPhaseKind = "Фазные параметры";
inline constexpr const char* kFrequencyKind = "Частота";
inline constexpr const char* kStart = "Start";
// Four hex fields, filled by AveragedReport with the model, variant, input type and supply kind.
inline constexpr const char* kDevice = "Датчик:%X-%02X-%X.%X";
// The device text, then the serial number in decimal and the address in hex.
inline constexpr const char* kSerialAddress = "%s  Серийный номер:%d Адрес:0x%X";
// Each quantity line takes the three phase texts, A, B and C, as strings.
inline constexpr const char* kCurrentLine = "Toк: A=%s B=%s C=%s";
inline constexpr const char* kVoltageLine = "Напряжение: A=%s B=%s C=%s";
inline constexpr const char* kActiveLine = "Мощность активная: A=%s B=%s C=%s";
inline constexpr const char* kReactiveLine = "Мощность реактивная: A=%s B=%s C=%s";
inline constexpr const char* kReference = "Эталон";
inline constexpr const char* kTested = "Проверяемый";
// The caption of a device in the comparison window: address in hex, display name, serial number.
inline constexpr const char* kDeviceLabel = "0x%X %s SN %d";
inline constexpr const char* kStop = "Останов";
inline constexpr const char* kStopHint = "Остановить чтение данных";
inline constexpr const char* kReadHint = "Чтение данных";
// Shown in an error box when a device gives no identity before a phase log starts.
inline constexpr const char* kNoAnswer = "ПЦ не отвечает";
inline constexpr const char* kErrorCaption = "Ошибка";
// File name prefixes; the timestamp and ".txt" follow them.
inline constexpr const char* kPhaseLogName = "PhaseLog";
inline constexpr const char* kFreqLogName = "FreqLog";
// The phase log's columns (some names carry Cyrillic letters).
inline constexpr const char* kPhaseColumns[24] = {"mIА", "mIB", "mIC", "mUА", "mUB", "mUC", "mPaA", "mPaB", "mPaC", "mPrA", "мPrB", "мPrC", "iIА", "iIB", "iIC", "iUА", "iUB", "iUC", "iPaA", "iPaB", "iPaC", "iPrA", "iPrB", "iPrC"};

}  // namespace morvell::accuracytexts
