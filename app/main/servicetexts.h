// Texts of the commands the main window runs without a window of their own.
#pragma once

namespace morvell::servicetexts {

inline constexpr const char kCountersActivity[] = "Счетчики энергии и импульсов...";
inline constexpr const char kCountersNotZero[] = "Счетчики энергии и импульсов не равны <0>";
inline constexpr const char kJournalsActivity[] = "Накопительные журналы....";
inline constexpr const char kFlashActivity[] = "Проверка Флеш-памяти";
inline constexpr const char kFlashBroken[] = "Флеш память не работает !!!";
inline constexpr const char kNotSupportedFormat[] = "Устройство %X-%X-%X данную функцию не поддерживает";
inline constexpr const char kDeviceNotFound[] = "Устройство не найдено";
inline constexpr const char kErrorCaption[] = "Ошибка";
inline constexpr const char kFoundAddressPrefix[] = "Адрес(Hex): ";
inline constexpr const char kFoundSpeedPrefix[] = "  Скорость: ";
inline constexpr const char kFoundCaption[] = "Найдено устройство";
inline constexpr const char kNoActiveChannels[] = "В системе нет активных каналов";
inline constexpr const char kSearchActivity[] = "Поиск датчиков";
// The activity text while a single device is detected (ours: the command shows none).
inline constexpr const char kDetectActivity[] = "Определение устройства";
// The activity text while the passwords are reset (ours: the command shows none).
inline constexpr const char kPasswordResetActivity[] = "Сброс паролей";
inline constexpr const char kScanSpeedsHint[] = "Сканирование диапазона скоростей...";
inline constexpr const char kNoTransducersOnLine[] = "В канале нет датчиков";
inline constexpr const char kScanAddressesHint[] = "Сканирование диапазона адресов, ожидайте...";
// Our own: a synchronisation tick that found no working channel to send on.
inline constexpr const char kSyncSkipped[] = "Синхронизация времени: нет открытого канала";

}  // namespace morvell::servicetexts
