// The texts of the journal records: event, operation and access names,
// and the boxes a formatter shows.
#pragma once

namespace morvell::journaltexts {

// Event names of the event journal. List A: variants 0x18, 0x05, 0x21 and
// the I/O module 3743 (without 131); list B: the other transducers.
inline constexpr const char* kEventsA[17] = {"Нет события",          "Сработала уставка 1",  "Сработала уставка 2",
                                             "Сработала уставка 3",  "Сработала уставка 4",  "Сработала уставка 5",
                                             "Сработала уставка 6",  "Сработала уставка 7",  "Сработала уставка 8",
                                             "Сработала уставка 9",  "Сработала уставка 10", "Сработала уставка 11",
                                             "Сработала уставка 12", "Сработала уставка 13", "Сработала уставка 14",
                                             "Сработала уставка 15", "Сработала уставка 16"};
// Indexed by event code minus 128, covering codes 128..131.
inline constexpr const char* kEventsAHigh[4] = {"Сработал ТС", "Сработал ТУ", "Сработал ТУ и ТС",
                                                "Останов журн. проф. "};  // 128..131
// Fourteen names, indexed by event codes 0..13.
inline constexpr const char* kEventsB[14] = {"Нет события",
                                             "Уставка макс/тока",
                                             "Уставка макс/напряжения",
                                             "Уставка мин/напряжения",
                                             "Уставка активной мощности",
                                             "Уставка реактивной мощности",
                                             "Уставка макс/тока ан/входа N1",
                                             "Уставка мин/тока ан/входа N1",
                                             "Резерв",
                                             "Уставка макс/тока ан/входа N2",
                                             "Уставка мин/тока ан/входа N2",
                                             "Вход TC изменил состояние",
                                             "Выход TУ изменил состояние",
                                             "Одновременное срабатывание ТУ-ТС"};
// Shown for an event code that none of the name lists covers.
inline constexpr const char* kUnknownEvent = "Неизвестная ситуация";

// Flash-access operations 0..12; 13..15 unknown; 16 and above name a journal.
inline constexpr const char* kFlashOperations[13] = {"Пустая запись",
                                                     "Установка текущего времени",
                                                     "Установка скорости передачи",
                                                     "Установка сезонов (зима/лето)",
                                                     "Установка адреса датчика",
                                                     "Неизвестная операция",
                                                     "Изменение уставок",
                                                     "Модификация тарифных зон",
                                                     "Сброс счетчиков импульсов",
                                                     "Сброс счетчиков энергии",
                                                     "Смена пароля для сброса счетчиков",
                                                     "Смена пароля для записи уставок",
                                                     "Изменение конфигурации срезов мощности"};
// Shown for flash codes 13..15. It is the same text as entry 5 of kFlashOperations.
inline constexpr const char* kUnknownOperation = "Неизвестная операция";
// Used for flash codes 32 and above: this prefix, ":" and the journal named by code - 31.
inline constexpr const char* kJournalWritten = "Запись журнала";
// Used for flash codes 16..31: this prefix, ":" and the journal named by code - 15, so 16 names
// journal 1.
inline constexpr const char* kJournalErased = "Стирание журнала";

// Access events 1..6 and 132..137.
inline constexpr const char* kAccessVoltage[6] = {
    "Нет напряжения А при наличии тока",     "Нет напряжения B при наличии тока",
    "Нет напряжения C при наличии тока",     "Возврат напряжения А при наличии тока",
    "Возврат напряжения B при наличии тока", "Возврат напряжения C при наличии тока"};
// Open and closed alternate for each cover in turn: even entries are open, odd entries closed.
inline constexpr const char* kAccessCovers[6] = {"Верхняя крышка открыта", "Верхняя крышка закрыта",
                                                 "Cредняя крышка открыта", "Cредняя крышка закрыта",
                                                 "Нижняя крышка  открыта", "Нижняя крышка  закрыта"};
inline constexpr const char* kUnknownAccess = "Неизвестная операция";

// Keeps a trailing blank; the power-on/off journal uses the text without it.
inline constexpr const char* kChecksumError = "Ошибка CRC ";
inline constexpr const char* kChecksumErrorPower = "Ошибка CRC";  // power-on/off journal
// A printf format with two strings: the TУ bits first, the TC bits second.
inline constexpr const char* kBitStringFormat = "TУ:%s TC:%s";

// Date texts of the energy journals and the power-limit journal.
inline constexpr const char* kDayDateFormat = " %.2d %s %d года; ";
// Takes the month name and the year. Like the other date formats it ends with "; ", which closes
// its section of the list line.
inline constexpr const char* kMonthDateFormat = " %s %d года; ";
// " 2008 год; " yields a cell that JournalSortKey reads as two tokens, a number and "год", and so
// sorts as 1 January of that year.
inline constexpr const char* kYearDateFormat = " %d год; ";
// Takes the day, month name, year, hour and minute, in that order.
inline constexpr const char* kLimitTimeFormat = " %.2d %s %d года, %.2d:%.2d; ";

// Boxes.
inline constexpr const char* kErrorCaption = "Ошибка";
// Also shown when FormatJournalRecord gets a journal code that has no formatter.
inline constexpr const char* kSizeMismatch = "Ожидаемый размер журнала не совпадает с принятым";
// Shown when the device's tariff count cannot be read.
inline constexpr const char* kTariffCountUnread = "Ошибка чтения количества тарифов";
// Shown when the tariff count exceeds the maximum the energy formatters accept.
inline constexpr const char* kTariffCountTooLarge = "Ошибка количество тарифов привысило максимум";
// Also the text of the exception problem when FormatJournalRecord catches something that is not a
// std::exception.
inline constexpr const char* kNoData = "Нет данных";
// Shown when the profile configuration read from the device is missing or unreadable.
inline constexpr const char* kProfilesConfigUnread = "Ошибка чтения конфигурации профилей";

}  // namespace morvell::journaltexts
