/*
 * Works out, per device variant, which journals the viewer lists, what each is called, and the
 * header text and pixel width of the six sections after the record number. JournalCodesFor gives
 * the codes in list order, JournalListName the name of each, and JournalColumns the section
 * layout. The three switches are looked up by code on their own, so a code added to only one of
 * them shows with an empty name or no columns.
 */
#include "journalcolumns.h"

namespace morvell {

namespace {

using Headers = std::array<std::string, kJournalListSections>;
using Widths = std::array<int, kJournalListSections>;

// Sections 2..5 hold up to four energy values; PowerValues decides how many of them get a width.
const Headers kSlices = {"FB", "Дата", "Потребленная", "Возвращенная", "Индуктивная", "Емкостная"};
const Headers kModuleEvents = {"Событие", "Дата фиксации", "Данные", "TC и ТУ", "", ""};
const Headers kEvents = {"Событие", "Дата фиксации", "Данные", "Hz", "TC и ТУ", ""};
const Headers kFlash = {"Зафиксированная операция", "Дата фиксации", "", "", "", ""};
const Headers kEnergy = {"Тр", "Дата", "Потребленная", "Возвращенная", "Индуктивная", "Емкостная"};
const Headers kPowerLimit = {"Тр", "Зона", "Начало", "Конец", "Мощность", ""};
const Headers kPowerOnOff = {"Выключение", "Включение", "", "", "", ""};
const Headers kTimeCorrection = {"До корректировки", "После корректировки", "", "", "", ""};
const Headers kAccess = {"Событие", "Дата фиксации", "Данные", "", "", ""};
const Headers kTelesignals = {"Дата события", "Номер ТС", "Время дребезга", "", "", ""};

// Maps power kind 1, 2 and 3 to 1, 2 and 4 shown value sections. Any other kind gives 0, which
// leaves only the number and date sections visible.
int PowerValues(uint8_t powerKind) {
  switch (powerKind) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

const char* const kJournalNumberHeader = "№";

// Variants 0xCB, 0x21 and 0x05 offer three journals each. 0x18 offers the ten default codes plus
// the profile (0x10) and access (0x11) journals. Every other variant gets the ten defaults.
std::vector<int> JournalCodesFor(uint8_t variant) {
  switch (variant) {
    case 0xCB:
      return {0x04, 0x0E, 0x12};
    case 0x21:
    case 0x05:
      return {0x04, 0x0E, 0x10};
    case 0x18:
      return {0x04, 0x05, 0x01, 0x0D, 0x0E, 0x0F, 0x09, 0x0A, 0x0B, 0x0C, 0x10, 0x11};
    default:
      return {0x04, 0x05, 0x01, 0x0D, 0x0E, 0x0F, 0x09, 0x0A, 0x0B, 0x0C};
  }
}

std::string JournalListName(int code) {
  switch (code) {
    case 0x04:
      return "Журнал событий";
    case 0x05:
      return "Журнал доступа к флеш-памяти";
    case 0x01:
      return "Журнал накопления временных срезов";
    case 0x0D:
      return "Журнал превышения лимитов мощности";
    case 0x0E:
      return "Журнал включения и выключения устройства";
    case 0x0F:
      return "Журнал корректировки времени";
    case 0x09:
      return "Журнал посуточного накопления энергии";
    case 0x0A:
      return "Журнал помесячного накопления энергии";
    case 0x0B:
      return "Журнал погодового накопления  энергии";
    case 0x0C:
      return "Журнал погодового суммирования  энергии";
    case 0x10:
      return "Журнал профилей";
    case 0x11:
      return "Журнал доступа";
    case 0x12:
      return "Журнал ТС";
    default:
      return {};
  }
}

std::optional<TJournalColumns> JournalColumns(int code, uint8_t variant, uint8_t powerKind, int listWidth) {
  switch (code) {
    case 0x01: {
      const int values = PowerValues(powerKind);
      // The date section starts at 0 and is sized after the value sections, because it takes the
      // width they leave.
      Widths widths = {30, 0, 0, 0, 0, 0};
      for (int i = 0; i < values; ++i) widths[2 + i] = 100;
      // Example: powerKind 3 gives four 100-pixel sections; with listWidth 700 the date section
      // gets 700 - 67 - 400 = 233.
      widths[1] = listWidth - 67 - 100 * values;
      return TJournalColumns{kSlices, widths};
    }
    case 0x04:
      // The event layout follows the variant. 0xCB uses the module headers, which have no Hz
      // section; the others share kEvents with different widths.
      if (variant == 0xCB) return TJournalColumns{kModuleEvents, {138, 153, 78, 186, 0, 0}};
      if (variant == 0x18) return TJournalColumns{kEvents, {145, 150, 64, 53, 186, 0}};
      if (variant == 0x05) return TJournalColumns{kEvents, {138, 153, 78, 55, 186, 0}};
      return TJournalColumns{kEvents, {180, 146, 78, 55, 130, 0}};
    case 0x05:
      // The operation section is a fixed 320 pixels and the time section gets the rest: listWidth
      // 700 leaves 343.
      return TJournalColumns{kFlash, {320, listWidth - 357, 0, 0, 0, 0}};
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
      // All four energy journals (day, month, year, year sum) share one layout.
      return TJournalColumns{kEnergy, {30, 150, 100, 100, 100, 100}};
    case 0x0D:
      return TJournalColumns{kPowerLimit, {50, 50, 185, 185, 120, 0}};
    case 0x0E:
      return TJournalColumns{kPowerOnOff, {295, 295, 0, 0, 0, 0}};
    case 0x0F:
      return TJournalColumns{kTimeCorrection, {295, 295, 0, 0, 0, 0}};
    case 0x11:
      return TJournalColumns{kAccess, {225, 225, 70, 0, 0, 0}};
    case 0x12:
      return TJournalColumns{kTelesignals, {225, 120, 160, 0, 0, 0}};
    default:
      return std::nullopt;
  }
}

}  // namespace morvell
