// Tariff programs: the consistency check and the writing order.
#include <gtest/gtest.h>

#include "fake_line.h"
#include "io4710.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

// A program built from plain lists; the vectors keep the records alive.
struct Program {
  // Record bytes of days, seasons, schemes and zones; the entries of p point into these vectors'
  // data.
  std::vector<uint8_t> days, seasons, schemes, zones;
  TTariffProgram p{};

  // Each zone (hour, minute, tariff) becomes a 6-byte record ending in three zeros, each scheme
  // and season a 3-byte one; entries 0 to 3 hold days, seasons, schemes and zones with kinds 2, 3,
  // 6 and 7, and days get no records.
  Program(std::vector<std::array<int, 3>> zoneList, std::vector<std::array<int, 3>> schemeList,
          std::vector<std::array<int, 3>> seasonList) {
    for (auto [h, m, t] : zoneList) zones.insert(zones.end(), {uint8_t(h), uint8_t(m), uint8_t(t), 0, 0, 0});
    for (auto [a, b, c] : schemeList) schemes.insert(schemes.end(), {uint8_t(a), uint8_t(b), uint8_t(c)});
    for (auto [d, m, s] : seasonList) seasons.insert(seasons.end(), {uint8_t(d), uint8_t(m), uint8_t(s)});
    fill(0, days, 2, 4, 0);
    fill(1, seasons, 3, 3, seasonList.size());
    fill(2, schemes, 6, 3, schemeList.size());
    fill(3, zones, 7, 6, zoneList.size());
    p.powerPeriod = 30;
  }
  void fill(int i, std::vector<uint8_t>& v, uint32_t kind, uint8_t size, size_t n) {
    // An empty list gives a null records pointer.
    p.entries[i].records = v.empty() ? nullptr : v.data();
    p.entries[i].recordSize = size;
    // toWrite and count are both the number of records.
    p.entries[i].toWrite = static_cast<uint16_t>(n);
    p.entries[i].count = static_cast<uint16_t>(n);
    p.entries[i].kind = kind;
  }
};

// Tariff 1 from 07:00, 2 from 23:00, 1 again at 23:59, which closes the day.
const std::vector<std::array<int, 3>> kDay = {{7, 0, 1}, {23, 0, 2}, {23, 59, 1}};
// One scheme whose bytes name zones 0, 1 and 2, the three of kDay.
const std::vector<std::array<int, 3>> kOneScheme = {{0, 1, 2}};
// One season ending 31 December with scheme 0.
const std::vector<std::array<int, 3>> kYear = {{31, 12, 0}};

}  // namespace

// The cases show the check's rules: zone times rise and the day closes at 23:59 (a new day may
// follow it), hours stay below 24, tariffs run 1 to 12, scheme bytes name existing zones and
// seasons existing schemes, seasons rise by date with the last ending 31.12, and no list is empty.
TEST(TariffCheck, Table) {
  struct Case {
    const char* name;
    Program program;
    bool ok;
  } cases[] = {
      {"a plain day", Program(kDay, kOneScheme, kYear), true},
      {"time goes back", Program({{7, 0, 1}, {6, 0, 1}, {23, 59, 1}}, {{0, 0, 0}}, kYear), false},
      {"ends at 23:00", Program({{7, 0, 1}, {23, 0, 2}}, {{0, 0, 0}}, kYear), false},
      {"order restarts after 23:59", Program({{7, 0, 1}, {23, 59, 2}, {0, 0, 3}, {23, 59, 3}}, {{0, 1, 3}}, kYear),
       true},
      {"tariff 0", Program({{23, 59, 0}}, {{0, 0, 0}}, kYear), false},
      {"tariff 13", Program({{23, 59, 13}}, {{0, 0, 0}}, kYear), false},
      {"hour 24", Program({{24, 0, 1}, {23, 59, 1}}, {{0, 0, 0}}, kYear), false},
      {"scheme refers past the zones", Program(kDay, {{0, 1, 3}}, kYear), false},
      {"two seasons", Program(kDay, {{0, 1, 2}, {2, 1, 0}}, {{1, 4, 0}, {31, 12, 1}}), true},
      {"seasons out of order", Program(kDay, {{0, 1, 2}, {2, 1, 0}}, {{31, 12, 0}, {1, 4, 1}}), false},
      {"year not closed", Program(kDay, {{0, 1, 2}}, {{1, 4, 0}, {30, 12, 0}}), false},
      {"season refers past the schemes", Program(kDay, kOneScheme, {{31, 12, 1}}), false},
      {"no zones", Program({}, kOneScheme, kYear), false},
      {"no schemes", Program(kDay, {}, kYear), false},
      {"no seasons", Program(kDay, kOneScheme, {}), false},
  };
  for (Case& c : cases) {
    c.program.p.entries[0].kind = 2;
    EXPECT_EQ(ipcCheckTariff(&c.program.p), c.ok ? 1 : 0) << c.name;
  }
  // With entries 1 and 2 swapped the kinds read 6 then 3; each position needs its own kind, so the
  // check fails.
  Program wrongKinds(kDay, kOneScheme, kYear);
  std::swap(wrongKinds.p.entries[1], wrongKinds.p.entries[2]);
  EXPECT_EQ(ipcCheckTariff(&wrongKinds.p), 0);
}

namespace {

// A 15-byte information answer: record count in byte 0, 100 in byte 2, record size in byte 4.
Bytes info(uint16_t count, uint8_t size) {
  Bytes b(15, 0);
  b[0] = static_cast<uint8_t>(count);
  b[2] = 100;
  b[4] = size;
  return b;
}

class TariffWriting : public FakeLineTest {
 protected:
  // Byte 6 of a request is the command and byte 7 its first parameter; command 1 is dropped.
  std::vector<std::pair<int, int>> commands() {  // (command, parameter byte 0), pre-commands left out
    std::vector<std::pair<int, int>> out;
    for (const Bytes& w : log.writes())
      if (w[6] != 1) out.emplace_back(w[6], w[7]);
    return out;
  }
};

}  // namespace

TEST_F(TariffWriting, InconsistentProgramSendsNothing) {
  Program bad({{7, 0, 1}}, kOneScheme, kYear);
  // The one-zone day ends at 07:00, so the check fails and not even a query goes out.
  EXPECT_EQ(ipcWriteTariff(handle, 1, &bad.p, 0), 0);
  EXPECT_TRUE(log.writes().empty());
}

TEST_F(TariffWriting, RecordSizeMismatchWritesNothing) {
  Program program({{7, 0, 1}, {23, 59, 3}}, {{0, 1, 1}}, kYear);
  transport->feed(makeResponse(1, info(0, 3)));  // seasons
  transport->feed(makeResponse(1, info(0, 3)));  // schemes
  // The program's zone records are 6 bytes, so the mismatch stops the write before any command 29,
  // 42 or 43.
  transport->feed(makeResponse(1, info(0, 7)));  // zones: the device keeps 7-byte records
  EXPECT_EQ(ipcWriteTariff(handle, 1, &program.p, 0), 0);
  for (const auto& [command, first] : commands()) EXPECT_EQ(command, 30);  // information only
}

TEST_F(TariffWriting, FullProgramInOrder) {
  Program program({{7, 0, 1}, {23, 59, 3}}, {{0, 1, 1}}, kYear);
  // Record sizes first, then for each entry: clear check and the record size of the writer.
  for (Bytes i : {info(0, 3), info(0, 3), info(0, 6)}) transport->feed(makeResponse(1, i));
  // Answers are used in order: three size queries (3, 3, 6), two per entry for days, seasons,
  // schemes and zones with sizes 4, 3, 3 and 6, then the clear checks of kinds 9 to 12.
  for (uint8_t size : {4, 3, 3, 6}) {
    transport->feed(makeResponse(1, info(0, size)));
    transport->feed(makeResponse(1, info(0, size)));
  }
  for (int k = 0; k < 4; ++k) transport->feed(makeResponse(1, info(0, 16)));
  ASSERT_EQ(ipcWriteTariff(handle, 1, &program.p, 0x55), 1);
  const auto c = commands();
  // Zones send one command 42 per record, two; seasons and schemes one each; days, with no
  // records, none; kinds 9 to 12 are only cleared and checked.
  const std::vector<std::pair<int, int>> expected = {
      {30, 3}, {30, 6}, {30, 7},                                         // record sizes
      {43, 8}, {43, 4},                                                  // tariff count, power period
      {29, 2}, {30, 2}, {30, 2},                                         // exceptional days: clear, check, none
      {29, 3}, {30, 3}, {30, 3}, {42, 3},                                // seasons
      {29, 6}, {30, 6}, {30, 6}, {42, 6},                                // schemes
      {29, 7}, {30, 7}, {30, 7}, {42, 7}, {42, 7},                       // zones
      {29, 9}, {30, 9}, {29, 10}, {30, 10}, {29, 11}, {30, 11}, {29, 12}, {30, 12}};
  EXPECT_EQ(c, expected);
  for (const Bytes& w : log.writes()) {
    // The zones use tariffs 1 and 3, so the count sent is 3 though only two tariffs appear.
    if (w[6] == 43 && w[7] == 8) {
      EXPECT_EQ(w[7 + 5], 3);  // the highest tariff is the count
    }
  }
}

TEST_F(TariffWriting, OneTariffForTheWholeYear) {
  for (int k = 0; k < 4; ++k) transport->feed(makeResponse(1, info(0, 6)));  // clear checks 7, 6, 3, 2
  for (uint8_t size : {6, 3, 3, 4}) transport->feed(makeResponse(1, info(0, size)));
  for (int k = 0; k < 4; ++k) transport->feed(makeResponse(1, info(0, 16)));  // clear checks 9..12
  Bytes config(9, 0);
  config[5] = 1;
  // The 9-byte answer with byte 5 set to 1 is the last one fed.
  transport->feed(makeResponse(1, config));
  int32_t failed = -1;
  ASSERT_EQ(ipcSetOneTariff(handle, 1, &failed, 0), 1);
  EXPECT_EQ(failed, 0);
  // Each command 42 is kept as its first nine parameter bytes: the kind, a 1, then the record.
  std::vector<Bytes> records;
  for (const Bytes& w : log.writes())
    if (w[6] == 42) records.emplace_back(w.begin() + 7, w.begin() + 16);
  ASSERT_EQ(records.size(), 4u);
  // Zone record: 23:59 with tariff 1, one tariff for the whole day.
  EXPECT_EQ(records[0], (Bytes{7, 1, 23, 59, 1, 0, 0, 0, 0}));
  // Season record: to 31.12 with scheme 0; the next, of kind 2, is all zeros.
  EXPECT_EQ(records[2], (Bytes{3, 1, 31, 12, 0, 0, 0, 0, 0}));
  EXPECT_EQ(records[3], (Bytes{2, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TariffWriting, MonthlyZonesAndExceptionalDays) {
  int16_t zones[12];
  // Month m gets -m, so December sends -11.
  for (int m = 0; m < 12; ++m) zones[m] = static_cast<int16_t>(-m);
  ASSERT_EQ(ipcSetTaxZone(handle, 1, zones), 1);
  std::vector<Bytes> sent;
  for (const Bytes& w : log.writes())
    if (w[6] == 27) sent.emplace_back(w.begin() + 7, w.begin() + 10);
  ASSERT_EQ(sent.size(), 12u);
  // Month 12, then -11 as 16 bits, low byte first: 0xF5, 0xFF.
  EXPECT_EQ(sent[11], (Bytes{12, 0xF5, 0xFF}));
  Bytes raw(24);
  // Two bytes per month, low byte first, so December reads 11 times 3, 33.
  for (int m = 0; m < 12; ++m) raw[2 * m] = static_cast<uint8_t>(m * 3);
  transport->feed(makeResponse(1, raw));
  int16_t back[12] = {};
  ASSERT_EQ(ipcGetTaxZone(handle, 1, back), 1);
  EXPECT_EQ(back[11], 33);
  log.clear();
  const uint8_t days[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(ipcMTSetDayException(handle, 1, 2, days), 1);
  // Argument 2 with days 1 to 8 gives command 42 carrying 2, 1 and the last four day bytes.
  EXPECT_EQ(log.writes().back(), makeRequest(1, 42, {2, 1, 5, 6, 7, 8}));
  transport->feed(makeResponse(1, Bytes(9, 0)));
  // A 9-byte answer of zeros gives 0; the second call, with no answer fed, gives -1.
  EXPECT_EQ(ipcGetTaxCount(handle, 1), 0);
  EXPECT_EQ(ipcGetTaxCount(handle, 1), -1);
}
