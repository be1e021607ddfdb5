// The check before a write: each fault's message with its label and index,
// in the order the checks run; the device's capacity.
#include <gtest/gtest.h>

#include "tariffschedulecheck.h"
#include "tariffscheduleparser.h"

namespace morvell {
namespace {

// A scheme using zone 0 for every day type, and one season covering the whole year.
constexpr char kValidTail[] = "SCHEME=00 00 00\nSEASON=31-12 00\n";
// One day of two zones ending at 23:59. A limit of 0 is accepted.
constexpr char kValidZones[] = "ZONE=07:00 01 500\nZONE=23:59 02 0\n";

// One file, and the exact message expected for it, or nullptr when the file should pass.
struct Case {
  const char* name;
  std::string file;
  const char* fault;  // nullptr: passes
};

TEST(TariffScheduleCheck, FaultsInOrderWithLabelAndIndex) {
  const std::string tail = kValidTail, zones = kValidZones;
  // "a new day after 23:59" passes because the previous time resets. "same time twice" passes
  // because only a strictly earlier time is refused. "the range before the order" shows that 07:61
  // is reported for its range, even though it also comes before 08:00. "zones before schemes"
  // reports the zone fault although the season names scheme 5 and there is no scheme. A cut line
  // leaves its later fields starting past the end of the line, so they read as empty.
  const Case cases[] = {
      {"two-zone example", zones + tail, nullptr},
      {"no zone", tail, "Нет зоны"},
      {"24:00", "ZONE=24:00 01 0\n" + tail, "Зона содержит час > 23 или минуты > 59 Зона:0"},
      {"minute 60", "ZONE=07:60 01 0\nZONE=23:59 01 0\n" + tail, "Зона содержит час > 23 или минуты > 59 Зона:0"},
      {"time goes back", "ZONE=08:00 01 0\nZONE=07:00 01 0\nZONE=23:59 01 0\n" + tail, "Зона меньше предыдущей Зона:1"},
      {"a new day after 23:59", "ZONE=23:59 01 0\nZONE=07:00 01 0\nZONE=23:59 02 0\nSCHEME=00 01 01\nSEASON=31-12 00\n",
       nullptr},
      {"same time twice", "ZONE=07:00 01 0\nZONE=07:00 02 0\nZONE=23:59 01 0\n" + tail, nullptr},
      {"tariff 13", "ZONE=07:00 01 0\nZONE=23:59 13 0\n" + tail, "Тариф  больше:12  Зона:1"},
      {"tariff 0", "ZONE=07:00 00 0\nZONE=23:59 01 0\n" + tail, "Тариф равен 0 Зона:0"},
      {"day ends 23:00", "ZONE=07:00 01 0\nZONE=23:00 02 0\n" + tail, "Зона не входит в сутки Зона:1"},
      {"the range before the order", "ZONE=08:00 01 0\nZONE=07:61 01 0\n" + tail,
       "Зона содержит час > 23 или минуты > 59 Зона:1"},
      {"no scheme", zones + "SEASON=31-12 00\n", "Нет схемы"},
      {"scheme index = zone count", zones + "SCHEME=00 01 02\nSEASON=31-12 00\n", "Ссылка за пределы зон Схема:0"},
      {"second scheme", zones + "SCHEME=00 01 01\nSCHEME=01 00 03\nSEASON=31-12 00\n", "Ссылка за пределы зон Схема:1"},
      {"no season", zones + "SCHEME=00 00 00\n", "Нет сезонов"},
      {"day 0", zones + "SCHEME=00 00 00\nSEASON=00-04 00\nSEASON=31-12 00\n", "Месяц или день равен 0 Сезон:0"},
      {"month 13", zones + "SCHEME=00 00 00\nSEASON=01-13 00\nSEASON=31-12 00\n",
       "Cезон содержит день>31 или месяц>12 Сезон:0"},
      {"seasons out of order", zones + "SCHEME=00 00 00\nSCHEME=00 01 01\nSEASON=31-12 00\nSEASON=01-04 01\n",
       "Сезон меньше предыдущего Сезон:1"},
      {"two seasons", zones + "SCHEME=00 00 00\nSCHEME=00 01 01\nSEASON=01-04 00\nSEASON=31-12 01\n", nullptr},
      {"scheme of a season missing", zones + "SCHEME=00 00 00\nSEASON=01-04 01\nSEASON=31-12 00\n",
       "Ссылка за пределы схемы Сезон:0"},
      {"year not ended", zones + "SCHEME=00 00 00\nSEASON=01-04 00\nSEASON=30-12 00\n", "Сезон не входит в год Сезон:1"},
      {"zones before schemes", "ZONE=07:00 00 0\n" + std::string("SEASON=31-12 05\n"), "Тариф равен 0 Зона:0"},
      {"exceptional days are not checked", zones + tail + "DAYEX=45-13-2009 7\n", nullptr},
      // Fields a cut line leaves empty are refused where their record is checked.
      {"zone without limit", "ZONE=07:00 01\nZONE=23:59 02 0\n" + tail, "Неполная запись Зона:0"},
      {"zone cut in its time", "ZONE=07:00 01 0\nZONE=23:5\n" + tail, "Неполная запись Зона:1"},
      {"scheme with two indices", zones + "SCHEME=00 00\nSEASON=31-12 00\n", "Неполная запись Схема:0"},
      {"season without scheme", zones + "SCHEME=00 00 00\nSEASON=31-12\n", "Неполная запись Сезон:0"},
      {"exceptional day without type", zones + tail + "DAYEX=09-05-2009 2\nDAYEX=09-05-2009\n", "Неполная запись День:1"},
  };
  for (const Case& c : cases) {
    // Names the failing case in the assertion output.
    SCOPED_TRACE(c.name);
    // A passing schedule gives nullopt, which value_or turns into "passed" so it can be compared
    // with the expected text.
    const auto fault = CheckTariffSchedule(ParseTariffSchedule(c.file));
    if (c.fault)
      EXPECT_EQ(fault.value_or("passed"), c.fault);
    else
      EXPECT_EQ(fault.value_or("passed"), "passed");
  }
}

TEST(TariffScheduleCheck, AScheduleLargerThanTheJournalIsRefused) {
  TTariffSchedule s = ParseTariffSchedule(std::string(kValidZones) + kValidTail);
  TTariffLayout layout;
  // Capacities in journal order (days, seasons, schemes, zones). A capacity of 2 exactly fits the
  // two zones.
  layout.capacity = {32, 12, 16, 2};
  EXPECT_FALSE(CheckTariffCapacity(s, layout));
  // A third zone goes over the capacity of 2, and the message names the zone journal.
  s.zones.push_back(s.zones.back());
  EXPECT_EQ(CheckTariffCapacity(s, layout).value_or(""), "Записей больше, чем вмещает журнал: Журнал тарифных зон");
  s.zones.pop_back();
  // The extra zone is removed first, because zones are checked before days and would otherwise be
  // reported. 33 days go over the capacity of 32.
  s.days.resize(33);
  EXPECT_EQ(CheckTariffCapacity(s, layout).value_or(""),
            "Записей больше, чем вмещает журнал: Тарифный журнал исключительных дней");
}

}  // namespace
}  // namespace morvell
