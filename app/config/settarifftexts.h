// The texts of the tariff window (UTF-8), as the system writes them.
#pragma once

namespace morvell::settarifftexts {

inline constexpr char kCaption[] = "Тарифы";
inline constexpr char kReading[] = "Чтение тарифов...";
inline constexpr char kTypeUnread[] = "Не могу прочитать тип датчика";
inline constexpr char kOldVariant17[] = "Это старый 17 меньше 10 версии для него тарифы читайте в старом Morvell 2.6.1.1";
inline constexpr char kErrorCaption[] = "Ошибка";
inline constexpr char kTypeUnreadForWrite[] = "Тип датчика не читается";
inline constexpr char kNoTariffs[] = "Устройство не поддерживает тарифы";
inline constexpr char kWriting[] = "Установка тарифов...";
inline constexpr char kPasswordCaption[] = "Пароль на очистку журнала";
inline constexpr char kPasswordLabel[] = "Цифровой пароль";
inline constexpr char kWriteFailed[] = "Ошибка записи тарифов";
inline constexpr char kOneTariffActivity[] = "Установка единого тарифа...";
inline constexpr char kCollapse[] = "Свернуть";
inline constexpr char kExpand[] = "Развернуть";
inline constexpr char kRefresh[] = "Обновить";
inline constexpr char kOneTariff[] = "Один тариф";
inline constexpr char kLoad[] = "Загрузить";
inline constexpr char kSave[] = "Записать";
inline constexpr char kCreate[] = "Создать";
inline constexpr char kTreeFile[] = "TreeT.txt";

}  // namespace morvell::settarifftexts
