// The tree of a schedule: the two-zone example's texts, days found by their
// first zone, references the device may hold that lead nowhere, and the
// tree as text.
#include <gtest/gtest.h>

#include "tariffscheduleparser.h"
#include "tarifftree.h"

namespace morvell {
namespace {

// The tree flattened as TreeText writes it.
std::string Flat(const TTariffSchedule& s) { return TreeText(BuildTariffTree(s)); }

// A zone's time marks where it ends: 07:00 is shown ending at 07:01, and the next zone runs from
// 07:01 to 24:00. Limits show a tenth of their value, so 500 reads as 50.0 Ватт. Scheme 00 00 00
// starts all three day types at zone 0. The day 09-05-2009 of type 2 is shown as a Saturday of
// type Sunday/holiday.
TEST(TariffTree, TwoZoneExampleForEveryDayAllYear) {
  const TTariffSchedule s = ParseTariffSchedule(
      "ZONE=07:00 01 500\nZONE=23:59 02 0\nSCHEME=00 00 00\nSEASON=31-12 00\nDAYEX=09-05-2009 2\n");
  const std::string zones =
      "\t\tЗона: Тариф N01, Длительность: 00:00 - 07:01,Лимит мощности: 50.0 Ватт\n"
      "\t\tЗона: Тариф N02, Длительность: 07:01 - 24:00,Лимит мощности: 0.0 Ватт\n";
  EXPECT_EQ(Flat(s),
            "Тарифный сезон N01, активен до 31 Декабря\n"
            "\tТарифное расписание N01 для сезона\n"
            "\tРабочий день\n" + zones + "\tСубботний день\n" + zones + "\tВоскресенье/праздник\n" + zones +
            "Исключительные календарные дни\n"
            "\t09 Мая 2009 года, Суббота Тип дня:Воскресенье/праздник\n"
            "Линейка активных тарифов\n"
            "\t1, 2\n");
}

TEST(TariffTree, DaysFoundByTheirFirstZone) {
  const TTariffSchedule s = ParseTariffSchedule(
      "ZONE=07:00 03 0\nZONE=23:59 01 70000\nZONE=23:59 02 0\nSCHEME=00 02 02\nSEASON=31-05 00\nSEASON=31-12 00\n");
  // Zones split into days at each 23:59 zone: the first day holds zones 0 and 1, the second holds
  // zone 2 alone.
  const auto days = TariffDays(s.zones);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[1], std::vector<size_t>{2});
  const auto tree = BuildTariffTree(s);
  // The tree holds two seasons and the active-tariff line; with no DAYEX there is no
  // exceptional-days node. Each season's children are the schedule title, then workday, Saturday
  // and Sunday/holiday.
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[0].text, "Тарифный сезон N01, активен до 31 Мая");
  EXPECT_EQ(tree[0].children[1].children.size(), 2u);
  ASSERT_EQ(tree[0].children[2].children.size(), 1u);
  EXPECT_EQ(tree[0].children[2].children[0].text,
            "Зона: Тариф N02, Длительность: 00:00 - 24:00,Лимит мощности: 0.0 Ватт");
  EXPECT_EQ(tree[0].children[1].children[1].text,
            "Зона: Тариф N01, Длительность: 07:01 - 24:00,Лимит мощности: 7000.0 Ватт");
  EXPECT_EQ(tree[2].children[0].text, "1, 2, 3");
}

TEST(TariffTree, ReferencesThatLeadNowhereShowNoZones) {
  TTariffSchedule s;
  // Zone 0 ends at 23:59, so zone 1 starts the second day. Scheme indexes 5 and 255 and season
  // scheme 7 point past their lists, and day type 9 has no name.
  s.zones = {{23, 59, 1, 0}, {23, 59, 2, 0}};
  s.schemes = {{{1, 5, 255}}};
  s.seasons = {{31, 12, 0}, {31, 12, 7}};
  s.days = {{1, 13, 0, 9}};
  const auto tree = BuildTariffTree(s);
  ASSERT_EQ(tree.size(), 4u);
  EXPECT_EQ(tree[0].children[1].children.size(), 1u);  // zone 1 begins a day
  EXPECT_TRUE(tree[0].children[2].children.empty());   // zone 5 does not exist
  EXPECT_TRUE(tree[0].children[3].children.empty());
  EXPECT_EQ(tree[1].children[0].text, "Тарифное расписание N08 для сезона");
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(tree[1].children[k].children.empty());
  EXPECT_NE(tree[2].children[0].text.find("Тип дня:Неизвестно"), std::string::npos);
}

TEST(TariffTree, UpToNinetyNineZonesOfADay) {
  TTariffSchedule s;
  // All 120 zones before the 23:59 one belong to the same day, yet only 99 of them are listed.
  for (int m = 0; m < 120; ++m) s.zones.push_back({m / 60, m % 60, 1, 0});
  s.zones.push_back({23, 59, 2, 0});
  s.schemes = {{{0, 0, 0}}};
  s.seasons = {{31, 12, 0}};
  EXPECT_EQ(BuildTariffTree(s)[0].children[1].children.size(), 99u);
}

TEST(TariffTree, NothingToShowForAnEmptySchedule) { EXPECT_EQ(Flat(TTariffSchedule{}), ""); }

}  // namespace
}  // namespace morvell
