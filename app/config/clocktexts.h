// The texts of the clock windows "Корректировка времени" and "Синхронизация времени".
#pragma once

namespace morvell::clocktexts {

// Window captions; the registration opens these windows by their class names, not by these texts.
inline constexpr const char kSensorTimeCaption[] = "Корректировка времени";
inline constexpr const char kSynkTimeCaption[] = "Синхронизация времени";
// Returned by Named for any index outside a name table.
inline constexpr const char kBad[] = "Bad";
// QString::asprintf reads %s arguments as UTF-8, so the Cyrillic month and week names pass through
// intact; the hour fills %d.
inline constexpr const char kSeasonFormat[] = "%s, %s воскресенье в %d:00";
inline constexpr const char kGetCaption[] = "Получить";
inline constexpr const char kGetHint[] = "Чтение показаний часов датчика";
inline constexpr const char kSetCaption[] = "Установить";
inline constexpr const char kSetHint[] = "Синхронизация с часами компьютера";
inline constexpr const char kSeasonBox[] = "Переход зима/лето";
inline constexpr const char kBroadcastBox[] = "Широковещательныя установка";
// Hint for the broadcast box: the time goes to address 0xFF, every device on the channel, and the
// season setting is left unchanged.
inline constexpr const char kBroadcastHint[] = "Используя широковещательный адрес 0xFF установливает время всем устройствам в канале.Состояние перехода зима/лето не изменяется в устройтсве.  ";
inline constexpr const char kSetSeasonCaption[] = "Установить сезон";
inline constexpr const char kSetSeasonHint[] = "Только для нестандартных подходов поскольку при установке времени перевод устанавливается автомотически из системы.";
inline constexpr const char kSeasonHeading[] = "Установика зимнего и летнего перевода времени (только для экспирементов)";
inline constexpr const char kOkCaption[] = "Ok";
inline constexpr const char kStopCaption[] = "Stop";
// Activity text while reading; the four texts after it name which of the reads failed.
inline constexpr const char kReadActivity[] = "Чтение параметров времени";
inline constexpr const char kCurrentTimeNotRead[] = "Чтение текущего времени не выполнено";
inline constexpr const char kSeasonNotRead[] = "Чтение сезонов не выполнено";
inline constexpr const char kPowerOnNotRead[] = "Чтение времени включения не выполнено";
inline constexpr const char kPowerOffNotRead[] = "Чтение времени выключения не выполнено";
// Shown for both the summer and winter lines when the device's record has summer month 0.
inline constexpr const char kTransitionsOff[] = "Переход запрещен.";
// The leading space and trailing comma belong to the unit, giving "3 сек,250 мc" once joined.
inline constexpr const char kSecondsUnit[] = " сек,";
inline constexpr const char kMillisecondsUnit[] = " мc";
// Returned whole by DifferenceText when year, month, day or hour differ, instead of a signed
// difference.
inline constexpr const char kNoDifference[] = "9999";
// Activity text while setting the time; the failure texts after it name the step that failed.
inline constexpr const char kSetActivity[] = "Синхронизация времени";
inline constexpr const char kSeasonNotSet[] = "Установка сезонов не выполнена";
inline constexpr const char kTimeNotSet[] = "Установка времени не выполнена";
// Text for received data that do not match the data sent.
inline constexpr const char kSeasonMismatch[] = "Принятые и переданные данные не совпадают";

// Month names by number, "Bad" at 0.
inline constexpr const char* kMonths[] = {"Bad", "Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
// Week of the month, 5 = the last, "Bad" at 0.
inline constexpr const char* kWeeks[] = {"Bad", "первое", "второе", "третье", "четвертое", "последнее"};

}  // namespace morvell::clocktexts
