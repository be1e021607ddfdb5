// The texts of the tariff schedule: day types, file keywords, tree nodes
// and the faults of the schedule check, as the system writes them (UTF-8).
#pragma once

namespace morvell::tarifftexts {

// Day types 0, 1, 2 and any other.
inline constexpr char kDayWorking[] = "Рабочий";
inline constexpr char kDaySaturday[] = "Субботний";
inline constexpr char kDaySunday[] = "Воскресенье/праздник";
inline constexpr char kDayUnknown[] = "Неизвестно";
// Keywords of the schedule file.
inline constexpr char kKeyZone[] = "ZONE=";
inline constexpr char kKeyScheme[] = "SCHEME=";
inline constexpr char kKeySeason[] = "SEASON=";
inline constexpr char kKeyDayEx[] = "DAYEX=";
// Tree nodes.
inline constexpr char kSeasonNode[] = "Тарифный сезон N%.2d, активен до %d %s";
inline constexpr char kSchemeNode[] = "Тарифное расписание N%.2d для сезона";
inline constexpr char kWorkingDayNode[] = "Рабочий день";
inline constexpr char kSaturdayNode[] = "Субботний день";
inline constexpr char kSundayNode[] = "Воскресенье/праздник";
inline constexpr char kZoneNode[] = "Зона: Тариф N%.2d, Длительность: %.2d:%.2d - %.2d:%.2d,Лимит мощности: %3.1f Ватт";
inline constexpr char kExceptionalDaysNode[] = "Исключительные календарные дни";
inline constexpr char kExceptionalDayNode[] = "%s Тип дня:%s";
inline constexpr char kActiveTariffsNode[] = "Линейка активных тарифов";
inline constexpr char kTariffListSeparator[] = ", ";
// The check: labels and faults.
inline constexpr char kLabelZone[] = "Зона:";
inline constexpr char kLabelScheme[] = "Схема:";
inline constexpr char kLabelSeason[] = "Сезон:";
inline constexpr char kNoZone[] = "Нет зоны";
inline constexpr char kZoneTimeRange[] = "Зона содержит час > 23 или минуты > 59 ";
inline constexpr char kZoneBeforePrevious[] = "Зона меньше предыдущей ";
inline constexpr char kTariffAbove[] = "Тариф  больше:";
inline constexpr char kTariffAboveLabel[] = "  Зона:";
inline constexpr char kTariffZero[] = "Тариф равен 0 ";
inline constexpr char kZoneNotInDay[] = "Зона не входит в сутки ";
inline constexpr char kZonesNoDay[] = "Зоны не содержат сутки";
inline constexpr char kNoScheme[] = "Нет схемы";
inline constexpr char kSchemeOutOfZones[] = "Ссылка за пределы зон ";
inline constexpr char kNoSeasons[] = "Нет сезонов";
inline constexpr char kSeasonZero[] = "Месяц или день равен 0 ";
inline constexpr char kSeasonRange[] = "Cезон содержит день>31 или месяц>12 ";
inline constexpr char kSeasonBeforePrevious[] = "Сезон меньше предыдущего ";
inline constexpr char kSeasonOutOfSchemes[] = "Ссылка за пределы схемы ";
inline constexpr char kSeasonNotInYear[] = "Сезон не входит в год ";
inline constexpr char kSeasonsNoYear[] = "В сезонах нет года";
// This program's own: a field the file leaves empty, an exceptional day's
// label, and a schedule larger than the device's journal.
inline constexpr char kIncomplete[] = "Неполная запись ";
inline constexpr char kLabelDay[] = "День:";
inline constexpr char kOverCapacity[] = "Записей больше, чем вмещает журнал: ";

// The tariff count above which a zone is refused (12).
inline constexpr int kHighestTariff = 12;

}  // namespace morvell::tarifftexts
