// The texts of the tariff window (UTF-8), as the system writes them.
#pragma once

namespace morvell::settarifftexts {

inline constexpr char kCaption[] = "Тарифы";
inline constexpr char kReading[] = "Чтение тарифов...";
inline constexpr char kTypeUnread[] = "Не могу прочитать тип датчика";
// Shown for an old variant 17 device below version 10, whose tariffs this window does not read.
inline constexpr char kOldVariant17[] = "Это старый 17 меньше 10 версии для него тарифы читайте в старом Morvell 2.6.1.1";
inline constexpr char kErrorCaption[] = "Ошибка";
inline constexpr char kTypeUnreadForWrite[] = "Тип датчика не читается";
inline constexpr char kNoTariffs[] = "Устройство не поддерживает тарифы";
inline constexpr char kWriting[] = "Установка тарифов...";
inline constexpr char kPasswordCaption[] = "Пароль на очистку журнала";
inline constexpr char kPasswordLabel[] = "Цифровой пароль";
inline constexpr char kWriteFailed[] = "Ошибка записи тарифов";
// Activity text while a single tariff is being set.
inline constexpr char kOneTariffActivity[] = "Установка единого тарифа...";
inline constexpr char kCollapse[] = "Свернуть";
inline constexpr char kExpand[] = "Развернуть";
inline constexpr char kRefresh[] = "Обновить";
inline constexpr char kOneTariff[] = "Один тариф";
inline constexpr char kLoad[] = "Загрузить";
inline constexpr char kSave[] = "Записать";
inline constexpr char kCreate[] = "Создать";
// A bare file name with no directory part.
inline constexpr char kTreeFile[] = "TreeT.txt";

// Our own texts: the stages of a write and what the device keeps after it.
inline constexpr char kStageWriting[] = "Установка тарифов: запись в устройство...";
inline constexpr char kStageReadingBack[] = "Установка тарифов: чтение записанного...";
// %1..%4 take, in order, the counts of zones, schemes, seasons and exceptional days.
inline constexpr char kHeldRecords[] =
    "Устройство хранит: зон %1, схем %2, сезонов %3, исключительных дней %4 (показаны в дереве)";
// Shown when the read-back finds no schedule; kHeldUnread is for a read-back that fails.
inline constexpr char kHeldNothing[] = "Устройство не хранит тарифного расписания";
inline constexpr char kHeldUnread[] = "Прочитать, что хранит устройство, не удалось";
// Ends with a space so that a file name appended after it reads as one message.
inline constexpr char kTreeFileFailed[] = "Не удалось записать файл ";

}  // namespace morvell::settarifftexts
