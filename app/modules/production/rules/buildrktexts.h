// The texts of the module production window (UTF-8), as the system shows them.
#pragma once

namespace morvell::buildrk::texts {

// Window title.
inline constexpr const char kCaption[] = "Подстройка модулей УСО";
inline constexpr const char kMenuItem[] = "Модулей серии RK";
// Text of the production button when not armed; the same button reads kStart once a type check has
// armed it.
inline constexpr const char kBuild[] = "Подстройка";
inline constexpr const char kLampAddress[] = "Адрес";
inline constexpr const char kLampType[] = "Типизация";
inline constexpr const char kLampConfig[] = "Конфигурация";
// Name of the type check step.
inline constexpr const char kCheckingType[] = "Проверка типа";
inline constexpr const char kNoBroadcastAnswer[] = "Устройство не ответило на широковещательный запрос";
// Followed in the type label by the four-digit hex type code.
inline constexpr const char kTypePrefix[] = "RK ";
// The leading spaces are part of the caption.
inline constexpr const char kPreviousAddress[] = "   Предыдущий адрес";
inline constexpr const char kNewAddress[] = "   Новый адрес";
// Production button text while armed.
inline constexpr const char kStart[] = "Начинай !";
inline constexpr const char kSettingAddress[] = "Установка адреса устройства";
inline constexpr const char kWritingType[] = "Запись типизации...";
inline constexpr const char kTypeNotWritten[] = "Запись типа не выполнена";
inline constexpr const char kConfiguring[] = "Конфигурация...";
// Text named by a failed RK3741 configuration read-back or a differing byte.
inline constexpr const char kConfigText3741[] = "Конфигурация";
inline constexpr const char kHoldTimesText[] = "Время удержания";
inline constexpr const char kComparing[] = "Сравнение...";
inline constexpr const char kNoiseText[] = "Конфигурация дребезга";
inline constexpr const char k3747Text[] = "Конфигурация RK3747";
inline constexpr const char k3751Text[] = "Конфигурация RK3751";
inline constexpr const char kPositionsText[] = "Конфигурация количества позиций";
inline constexpr const char kFind[] = "Найти";
inline constexpr const char kNoActiveChannels[] = "В системе нет активных каналов";
// A printf format: %X takes the type code, so 0x3742 becomes "RK3742".
inline constexpr const char kSearching[] = "Поиск устройства RK%X";
inline constexpr const char kScanningSpeeds[] = "Сканирование диапазона скоростей...";
inline constexpr const char kNoDevices[] = "В канале нет устройств";
inline constexpr const char kScanningAddresses[] = "Сканирование диапазона адресов...";
// Followed by the two-digit hex address and kFoundSuffix on the reading panel.
inline constexpr const char kFoundPrefix[] = "Поиск: Адрес ";
inline constexpr const char kFoundSuffix[] = " OK";
// Used both as the clock group's title and as its button text.
inline constexpr const char kClockGroup[] = "Подстройка часов";
// Caption of the active correction edit; the value is parsed with a '.' separator.
inline constexpr const char kActive[] = "Активный";
inline constexpr const char kPassive[] = "Пассивный";
// Text shown when the clock correction words could not be set.
inline constexpr const char kClockFailed[] = "Ошибка Установки коэффициентов часов";
// The device list, in its order.
inline constexpr const char* kItems[] = {"RK3741", "RK3742", "RK3743", "RK3744", "RK3746", "RK3747", "RK3751", "RK3760", "RK3758", "RK3750"};

}  // namespace morvell::buildrk::texts
