// Records to the device and back: the layouts, the 24-bit power limit, the
// device's newest-first order, record sizes the device announces.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tariffschedule.h"
#include "tariffschedulecheck.h"
#include "tariffscheduleparser.h"

namespace morvell {
namespace {

TEST(TariffRecords, FileToDeviceRecordsKeepsTheWholePowerLimit) {
  // The limit 70000 is 0x011170, stored as 70 11 01. The year 2009 is stored as 9.
  const TTariffSchedule s = ParseTariffSchedule(
      "ZONE=07:00 01 70000\nZONE=23:59 02 9999999\nSCHEME=00 01 00\nSEASON=31-12 00\nDAYEX=09-05-2009 2\n");
  const TTariffRecords r = RecordsOf(s, TTariffLayout{});
  EXPECT_EQ(r.bytes[kZones], (std::vector<uint8_t>{7, 0, 1, 0x70, 0x11, 0x01, 23, 59, 2, 0x7F, 0x96, 0x98}));
  EXPECT_EQ(r.bytes[kSchemes], (std::vector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(r.bytes[kSeasons], (std::vector<uint8_t>{31, 12, 0}));
  EXPECT_EQ(r.bytes[kExceptionalDays], (std::vector<uint8_t>{9, 5, 9, 2}));
  // Counts follow journal order (days, seasons, schemes, zones), so only the zone journal has 2.
  EXPECT_EQ(r.count, (std::array<int, 4>{1, 1, 1, 2}));
}

TEST(TariffRecords, LargerDeviceRecordsArePaddedWithZeros) {
  TTariffSchedule s;
  s.seasons = {{31, 12, 1}, {1, 1, 0}};
  TTariffLayout layout;
  // Each 3-byte season is followed by two zero bytes to fill the 5-byte record the device
  // announced.
  layout.recordSize[kSeasons] = 5;
  EXPECT_EQ(RecordsOf(s, layout).bytes[kSeasons], (std::vector<uint8_t>{31, 12, 1, 0, 0, 1, 1, 0, 0, 0}));
}

TEST(TariffRecords, ProgramReadBackIsPutInWrittenOrder) {
  // As the device answers: newest first.
  uint8_t zones[] = {23, 59, 2, 0, 0, 0, 7, 0, 1, 0x70, 0x11, 0x01};
  uint8_t schemes[] = {1, 1, 1, 0, 0, 0};
  uint8_t seasons[] = {31, 12, 1, 1, 4, 0};
  uint8_t days[] = {1, 1, 27, 2, 9, 5, 27, 2};
  TTariffProgram p{};
  p.powerPeriod = 30;
  const auto entry = [&](int i, uint8_t* records, int count, int size, int capacity) {
    p.entries[i].records = records;
    p.entries[i].count = static_cast<uint16_t>(count);
    p.entries[i].recordSize = static_cast<uint8_t>(size);
    // Bit 15 is the wrap flag, set here to show that LayoutOf leaves it out of the capacity.
    p.entries[i].infoWord = static_cast<uint16_t>(0x8000 | capacity);
    p.entries[i].kind = static_cast<uint32_t>(kTariffJournalCodes[i]);
  };
  entry(kZones, zones, 2, 6, 48);
  entry(kSchemes, schemes, 2, 3, 16);
  entry(kSeasons, seasons, 2, 3, 12);
  entry(kExceptionalDays, days, 2, 4, 32);
  const TTariffSchedule s = ScheduleFromProgram(p);
  ASSERT_EQ(s.zones.size(), 2u);
  EXPECT_EQ(s.zones[0].hour, 7);
  EXPECT_EQ(s.zones[0].limit, 70000);
  EXPECT_EQ(s.schemes[0].firstZone, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(s.seasons[0].month, 4);
  EXPECT_EQ(s.days[0].month, 1);  // exceptional days as read
  const TTariffLayout layout = LayoutOf(p);
  EXPECT_EQ(layout.capacity, (std::array<int, 4>{32, 12, 16, 48}));  // the wrap flag is not capacity
  EXPECT_EQ(layout.powerPeriod, 30);

  // Written back in that order, the device would answer the same records.
  TTariffRecords records = RecordsOf(s, layout);
  const TTariffProgram back = ProgramOver(records, layout);
  EXPECT_EQ(back.powerPeriod, 30);
  EXPECT_EQ(+back.entries[kZones].toWrite, 2);
  EXPECT_EQ(+back.entries[kZones].kind, 7u);
  EXPECT_EQ(std::vector<uint8_t>(back.entries[kZones].records, back.entries[kZones].records + 6),
            (std::vector<uint8_t>{7, 0, 1, 0x70, 0x11, 0x01}));
}

TEST(TariffRecords, RecordsShorterThanTheirLayoutAreNotTaken) {
  // A record size of 5 is below the 6 bytes a zone needs, so neither zone is read.
  uint8_t zones[] = {7, 0, 1, 0, 0, 23, 59, 2, 0, 0};
  TTariffProgram p{};
  p.entries[kZones].records = zones;
  p.entries[kZones].count = 2;
  p.entries[kZones].recordSize = 5;
  EXPECT_TRUE(ScheduleFromProgram(p).zones.empty());
}

TEST(TariffRecords, TheSampleFileOfTheManualPasses) {
  // The sample file must parse and pass the check. Only the keyword lines become records.
  std::ifstream in(MORVELL_TARIFF_SAMPLE, std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const TTariffSchedule s = ParseTariffSchedule(text.str());
  EXPECT_EQ(CheckTariffSchedule(s).value_or("passed"), "passed");
  EXPECT_EQ(s.zones.size(), 7u);  // the comments around them are not read
  EXPECT_EQ(s.schemes.size(), 2u);
  EXPECT_EQ(s.seasons.size(), 3u);
  EXPECT_EQ(s.days.size(), 3u);
}

}  // namespace
}  // namespace morvell
