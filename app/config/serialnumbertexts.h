// Texts of the serial number and type window.
#pragma once

namespace morvell::serialnumbertexts {

inline constexpr const char* kSensorCaption = "Серийный номер, модель и ревизия дачика";
inline constexpr const char* kConverterCaption = "Серийный номер, версия и ревизия конвертора";
inline constexpr const char* kSerial = "Серийный номер";
inline constexpr const char* kModelHint = "Ввод номера модели";
inline constexpr const char* kModelRevision = "Модель/ревизия";
inline constexpr const char* kRevisionHint = "Ввод номера ревизии";
// Caption for analog kind 0.
inline constexpr const char* k5mA = "5 mA";
// Caption for analog kind 1.
inline constexpr const char* k20mA = "20 mA";
inline constexpr const char* kAnalogGroup = "Ток аналогового входа";
inline constexpr const char* kCurveBox = "Наличие аппаратной поддержки кривой";
inline constexpr const char* kSubModel = "Суб Модель";
inline constexpr const char* kSetButton = "Установить";
inline constexpr const char* kExitButton = "Выход";
// Returned when the input type or the supply kind lies outside 1..its limit from the settings.
inline constexpr const char* kTypeUnsupported = "Заданный тип датчика не поддерживается";
// Returned when any field read back differs from what was written.
inline constexpr const char* kMismatch = "Нет адекватности записи и чтения";

}  // namespace morvell::serialnumbertexts
