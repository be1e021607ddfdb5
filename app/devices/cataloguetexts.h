// Texts of the device catalogue and the speed searches, as the program shows them.
#pragma once

namespace morvell::cataloguetexts {

inline constexpr const char kUnsupportedFormat[] = "Устройство модели %X-%02X данную функцию не поддерживает";
inline constexpr const char kNoCurveFormat[] = "Данная модификация модели %X-%02X не имеет поддержки кривой";
inline constexpr const char kNoAnswerPlain[] = "Устройство не ответило";
inline constexpr const char kSearchingDevices[] = "Поиск устройств...";
inline constexpr const char kNoDevicesOnLine[] = "В канале нет устройств";
inline constexpr const char kTestingSpeedFormat[] = "Проверка скорости:%d";
inline constexpr const char kSpeedErrorFormat[] = "Ошибка скорости:%d";

}  // namespace morvell::cataloguetexts
