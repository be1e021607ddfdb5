// The schedule file read by position: the widths and stop characters of
// each keyword's fields, lines cut short, text around the keywords.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tariffscheduleparser.h"

namespace morvell {

// Field-by-field equality for EXPECT_EQ on zones: hour, minute, tariff and limit must all match.
// PrintTo below lets gtest print a mismatch as "h:m tT lL".
bool operator==(const TTariffZone& a, const TTariffZone& b) {
  return a.hour == b.hour && a.minute == b.minute && a.tariff == b.tariff && a.limit == b.limit;
}
void PrintTo(const TTariffZone& z, std::ostream* os) {
  *os << z.hour << ':' << z.minute << " t" << z.tariff << " l" << z.limit;
}

namespace {

// Short name for the value a field takes when the text holds nothing readable at its place, as the
// cut-short and non-digit cases show.
constexpr int E = kEmptyField;

struct ZoneCase {
  const char* line;
  TTariffZone zone;
};

TEST(TariffScheduleParser, ZoneFieldsAreReadByPosition) {
  // Fields sit at fixed places after "ZONE=", so a short field shifts what the next one reads. In
  // "ZONE=7:00 01 500" the hour takes "7:" as 7, the minute reads "0", the tariff "1", and the
  // limit's place falls on the "00" of 500, giving 0. A limit longer than seven characters keeps
  // its first seven.
  const ZoneCase cases[] = {
      {"ZONE=07:00 01 500", {7, 0, 1, 500}},
      {"ZONE=23:59 02 0", {23, 59, 2, 0}},
      {"ZONE=24:00 01 0", {24, 0, 1, 0}},
      {"ZONE=07:00 1 500", {7, 0, 1, 0}},          // the limit starts one character late
      {"ZONE=07:00 01   500", {7, 0, 1, 500}},     // the tariff and limit skip blanks
      {"ZONE=07:00 01 9999999", {7, 0, 1, 9999999}},
      {"ZONE=07:00 01 12345678", {7, 0, 1, 1234567}},  // seven characters at most
      {"ZONE=07:00 01 70000", {7, 0, 1, 70000}},
      {"ZONE=7:00 01 500", {7, 0, 1, 0}},          // one-digit hour: every later field starts a place early
      {"ZONE=07:00 01", {7, 0, 1, E}},             // cut before the limit
      {"ZONE=07:00", {7, 0, E, E}},
      {"ZONE=07", {7, E, E, E}},
      {"ZONE=", {E, E, E, E}},
      {"ZONE=ab:cd xx yy", {E, E, E, E}},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.line);
    const TTariffSchedule s = ParseTariffSchedule(c.line);
    // Each of these lines yields exactly one record, even when no field could be read.
    ASSERT_EQ(s.zones.size(), 1u);
    EXPECT_EQ(s.zones[0], c.zone);
  }
}

TEST(TariffScheduleParser, SchemeSeasonAndExceptionalDayFields) {
  const TTariffSchedule s = ParseTariffSchedule(
      "SCHEME=00 02 02\nSCHEME=01  3\nSEASON=31-12 00\nSEASON=01-04\nDAYEX=09-05-2009 2\nDAYEX=31-12-2255  1\n"
      "DAYEX=01-01-1999 0\nDAYEX=01-01-20\n");
  ASSERT_EQ(s.schemes.size(), 2u);
  EXPECT_EQ(s.schemes[0].firstZone, (std::array<int, 3>{0, 2, 2}));
  // The second field skips the extra blank to read 3; the third finds the line's end and stays
  // empty.
  EXPECT_EQ(s.schemes[1].firstZone, (std::array<int, 3>{1, 3, E}));
  ASSERT_EQ(s.seasons.size(), 2u);
  EXPECT_EQ((std::array{s.seasons[0].day, s.seasons[0].month, s.seasons[0].scheme}), (std::array{31, 12, 0}));
  EXPECT_EQ((std::array{s.seasons[1].day, s.seasons[1].month, s.seasons[1].scheme}), (std::array{1, 4, E}));
  ASSERT_EQ(s.days.size(), 4u);
  const auto day = [&](size_t i) { return std::array{s.days[i].day, s.days[i].month, s.days[i].year, s.days[i].dayType}; };
  EXPECT_EQ(day(0), (std::array{9, 5, 9, 2}));
  EXPECT_EQ(day(1), (std::array{31, 12, 255, 1}));
  // Years are kept as one byte counted from 2000: 2009 gives 9 and 2255 gives 255. Adding 48
  // equals subtracting 2000 modulo 256, so 1999 gives 255, the byte of -1. A two-digit year is
  // taken as written, so 20 gives 68.
  EXPECT_EQ(day(2), (std::array{1, 1, (1999 + 48) & 0xFF, 0}));  // one byte: years before 2000 wrap
  EXPECT_EQ(day(3), (std::array{1, 1, 20 + 48, E}));
}

TEST(TariffScheduleParser, KeywordsAnywhereRecordsInFileOrderLinesBound) {
  // Keywords are found after other text and more than once on a line, and each kind keeps its
  // records in file order. A field never continues onto the next line: "ZONE=23:5" reads minute 5
  // and leaves the tariff empty. "9 01 0" has no keyword and adds nothing.
  const TTariffSchedule s = ParseTariffSchedule(
      "; two zones\r\nfirst ZONE=08:00 03 10\r\nSEASON=31-12 00\r\nZONE=23:59 04 20 ZONE=23:59 05 30\r\n"
      "ZONE=23:5\r\n9 01 0\r\n");
  ASSERT_EQ(s.zones.size(), 4u);
  EXPECT_EQ(s.zones[0].tariff, 3);
  EXPECT_EQ(s.zones[1].tariff, 4);
  EXPECT_EQ(s.zones[2].tariff, 5);
  EXPECT_EQ(s.zones[3].minute, 5);  // the next line is not read
  EXPECT_EQ(s.zones[3].tariff, E);
  EXPECT_EQ(s.seasons.size(), 1u);
}

TEST(TariffScheduleParser, NothingFromATextWithoutKeywords) {
  // The keyword must appear in capitals and with its "=" for anything to be read.
  for (const char* text : {"", "zone=07:00 01 0", "ZONE 07:00", "\xFF\xFE\x00"}) {
    const TTariffSchedule s = ParseTariffSchedule(text);
    EXPECT_TRUE(s.zones.empty() && s.schemes.empty() && s.seasons.empty() && s.days.empty()) << text;
  }
}

}  // namespace
}  // namespace morvell
