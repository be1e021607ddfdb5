// Tariff programs read from one simulated transducer and written to another.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim_channel.h"

using namespace io4710::testing;
using morvell::sim::Bytes;
using morvell::sim::transducer::Transducer;

namespace {

// Address 1 holds a two-tariff program, address 2 is fresh from the factory.
class TariffsOnSim : public SimChannelTest {
 protected:
  // Two simulated transducers: the one at address 1 gets the archives below, written as hex bytes
  // with one comma-separated group per record, and the one at address 2 gets none. Counting the
  // groups gives what the first test expects: one 4-byte record of kind 2, two 3-byte records of
  // kind 3, one 3-byte record of kind 6 and three 6-byte records of kind 7. Config byte 4 is 0x1E,
  // the 30 checked as the power period.
  std::string seed() const override {
    return "[transducer]\naddress = 1\n"
           "archive7_records = 07 00 01 00 00 00, 17 00 02 00 00 00, 17 3B 01 00 00 00\n"
           "archive6_records = 00 01 02\n"
           "archive3_records = 01 04 00, 1F 0C 00\n"
           "archive2_records = 01 01 00 00\n"
           "config = 00 00 00 00 1E 02 00 00 00\n"
           "[transducer]\naddress = 2\n";
  }
  // Each entry's records buffer is released through xFreeBuffer before the base fixture tears
  // down.
  void TearDown() override {
    for (TTariffEntry& e : program.entries) {
      uint8_t* records = e.records;
      xFreeBuffer(records);
    }
    SimChannelTest::TearDown();
  }
  // Reads every valid record of one archive kind, from record 0, off the simulated device at the
  // given address. The archive is used without a check, so the kind must exist on that device.
  Bytes records(uint16_t address, uint8_t kind) {
    Bytes b;
    device(
        [&](Transducer& t) {
          const auto* a = t.archives().find(kind);
          b = *a->read(0, a->valid());
        },
        address);
    return b;
  }
  // Copies the device's nine-byte config, of which the tests look at bytes 4 and 5.
  std::array<uint8_t, 9> config(uint16_t address) {
    std::array<uint8_t, 9> c{};
    device([&](Transducer& t) { c = t.config(); }, address);
    return c;
  }

  // The device answers its tariff records newest first; the program puts
  // zones, schemes and seasons back into written order before using them.
  void putInWrittenOrder() {
    // Entries 1 to 3 are reversed and entry 0 is left as it is. Whole records of recordSize bytes
    // are swapped pairwise from both ends inwards. For kind 7 (count 3, size 6), bytes 0–5 trade
    // places with bytes 12–17 and the middle record stays put.
    for (int i = 1; i < 4; ++i) {
      TTariffEntry& e = program.entries[i];
      uint8_t* records = e.records;
      for (int a = 0, b = e.count - 1; a < b; ++a, --b)
        std::swap_ranges(records + a * e.recordSize, records + (a + 1) * e.recordSize, records + b * e.recordSize);
    }
  }

  // Value-initialized, so counts start at zero and the records pointers start null until a read
  // fills them.
  TTariffProgram program{};
};

// The order of program.entries, checked entry by entry in the first test.
constexpr int kKinds[] = {2, 3, 6, 7};

TEST_F(TariffsOnSim, ProgramReadFromOneDeviceIsWrittenToAnotherInOrder) {
  int32_t failedKind = -1;
  // failedKind starts at -1 so the test can tell that the read set it; it is 0 on success.
  ASSERT_EQ(ipcReadTariff(handle, 1, &program, &failedKind), 1);
  EXPECT_EQ(failedKind, 0);
  EXPECT_EQ(+program.powerPeriod, 30);
  const int counts[] = {1, 2, 1, 3}, sizes[] = {4, 3, 3, 6};
  for (int i = 0; i < 4; ++i) {
    const TTariffEntry& e = program.entries[i];
    EXPECT_EQ(+e.kind, uint32_t(kKinds[i]));
    EXPECT_EQ(+e.count, counts[i]);
    EXPECT_EQ(+e.toWrite, counts[i]);
    EXPECT_EQ(+e.recordSize, sizes[i]);
  }
  // The first zone record read back is the last one seeded, which shows the device answers newest
  // first.
  EXPECT_EQ(Bytes(program.entries[3].records, program.entries[3].records + 6), (Bytes{23, 59, 1, 0, 0, 0}));
  putInWrittenOrder();

  freshLog();
  ASSERT_EQ(ipcWriteTariff(handle, 2, &program, 0x21), 1);
  // The expected steps total 33: 4 size checks, 2 steps of kind 43, 3 per kind (12), one per
  // record (1+2+1+3 = 7), and 8 for kinds 9 to 12.
  std::vector<Step> expected;
  for (int kind : kKinds) expected.emplace_back(30, kind);  // record sizes checked first
  expected.emplace_back(43, 8);
  expected.emplace_back(43, 4);
  for (int i = 0; i < 4; ++i) {
    for (Step s : {Step{29, kKinds[i]}, Step{30, kKinds[i]}, Step{30, kKinds[i]}}) expected.push_back(s);
    for (int r = 0; r < counts[i]; ++r) expected.emplace_back(42, kKinds[i]);
  }
  for (int kind : {9, 10, 11, 12}) {
    expected.emplace_back(29, kind);
    expected.emplace_back(30, kind);
  }
  EXPECT_EQ(steps(expected.size()), expected);

  // Because the program was put back into written order, device 2 now reads back exactly as device
  // 1, newest first.
  for (int kind : kKinds) EXPECT_EQ(records(2, uint8_t(kind)), records(1, uint8_t(kind))) << "kind " << kind;
  EXPECT_EQ(config(2)[4], 30);
  EXPECT_EQ(config(2)[5], 2);  // the highest tariff of the zones
  EXPECT_EQ(ipcGetTaxCount(handle, 2), 2);
}

TEST_F(TariffsOnSim, OneTariffForTheWholeYear) {
  int32_t failedKind = -1;
  ASSERT_EQ(ipcSetOneTariff(handle, 1, &failedKind, 0x21), 1);
  EXPECT_EQ(failedKind, 0);
  // The expected steps total 26: one leading step, a pair for each of the four kinds, a 30/42 pair
  // per kind, pairs for kinds 9 to 12, and a closing step 44.
  std::vector<Step> expected{{43, 8}};
  for (int kind : {7, 6, 3, 2}) {
    expected.emplace_back(29, kind);
    expected.emplace_back(30, kind);
  }
  for (int kind : {7, 6, 3, 2}) {
    expected.emplace_back(30, kind);
    expected.emplace_back(42, kind);
  }
  for (int kind : {9, 10, 11, 12}) {
    expected.emplace_back(29, kind);
    expected.emplace_back(30, kind);
  }
  expected.emplace_back(44, 0);
  EXPECT_EQ(steps(expected.size()), expected);

  // After the change, each of the four archives holds exactly one record, and kind 7's record
  // equals the last seeded zone record.
  EXPECT_EQ(records(1, 7), (Bytes{23, 59, 1, 0, 0, 0}));
  EXPECT_EQ(records(1, 6), (Bytes{0, 0, 0}));
  EXPECT_EQ(records(1, 3), (Bytes{31, 12, 0}));
  EXPECT_EQ(records(1, 2), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(config(1)[5], 1);
  EXPECT_EQ(config(1)[4], 30);  // the power period stays
  for (uint8_t kind : {9, 10, 11, 12}) EXPECT_TRUE(records(1, kind).empty()) << "kind " << int{kind};
}

TEST_F(TariffsOnSim, ProgramsTheDeviceCannotTakeSendNoWrite) {
  // A null failedKind is accepted here.
  ASSERT_EQ(ipcReadTariff(handle, 1, &program, nullptr), 1);
  putInWrittenOrder();
  struct Case {
    const char* name;
    uint8_t lastZoneMinute;  // 23:59 ends a valid day
    const char* deviceKey;   // key=value given to the device at address 2
    std::vector<Step> sent;
  };
  const Case cases[] = {
      {"zones_end_at_23_00", 0, nullptr, {}},
      {"device_zone_records_of_5_bytes", 59, "archive7_shape=5,48", {{30, 2}, {30, 3}, {30, 6}, {30, 7}}},
  };
  // The cases run in order on the same program and device 2. The second case therefore writes 59
  // back into the zone byte that the first case zeroed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t* zones = program.entries[3].records;
    // This is byte 13: the second byte of the third 6-byte zone record. After reordering, that is
    // the record seeded as 17 3B 01.
    zones[2 * 6 + 1] = c.lastZoneMinute;
    if (c.deviceKey) {
      // Splits "key=value" at the first '='. The value is taken before the key is cut down to what
      // precedes the '='.
      std::string key(c.deviceKey), value = key.substr(key.find('=') + 1);
      key.resize(key.find('='));
      std::string error;
      device([&](Transducer& t) { ASSERT_TRUE(t.configure(key, value, error)) << error; }, 2);
    }
    freshLog();
    // Neither case writes anything: the first sends no request at all, and the second stops after
    // the four size checks. Config byte 5 stays 0.
    EXPECT_EQ(ipcWriteTariff(handle, 2, &program, 0), 0);
    EXPECT_EQ(steps(c.sent.size()), c.sent);
    EXPECT_EQ(config(2)[5], 0);
  }
}

TEST_F(TariffsOnSim, ReadingStopsAtTheArchiveThatCannotBeRead) {
  std::string error;
  // No address is given here, so the reshaped archive 6 belongs to the fixture's default device,
  // which is the one read.
  device([&](Transducer& t) { ASSERT_TRUE(t.configure("archive6_shape", "251,4", error)) << error; });
  device([&](Transducer& t) { ASSERT_TRUE(t.configure("archive6_fill", "1", error)) << error; });
  int32_t failedKind = 0;
  EXPECT_EQ(ipcReadTariff(handle, 1, &program, &failedKind), 0);
  // Kinds are read in the order 2, 3, 6, 7. The failure at 6 leaves kind 3's two records in place
  // and kind 7 untouched.
  EXPECT_EQ(failedKind, 6);
  EXPECT_EQ(+program.entries[1].count, 2);  // seasons were read
  EXPECT_EQ(+program.entries[3].count, 0);  // zones never asked for
  barrier();
  // barrier() comes before the request log is scanned. The scan shows that no command 30 with
  // first parameter 7 was ever sent.
  for (const auto& r : sim().requests()) EXPECT_FALSE(r.command == 30 && r.params[0] == 7);
}

TEST_F(TariffsOnSim, MonthlyZonesGoOneMonthARequestAndReadBackTogether) {
  // The values include negatives and 32767, so the full signed 16-bit range must survive the round
  // trip.
  const int16_t zones[12] = {1, -2, 3, 400, 5, 6, 7, 8, 9, 10, -11, 32767};
  ASSERT_EQ(ipcSetTaxZone(handle, 1, zones), 1);
  int16_t back[12] = {};
  ASSERT_EQ(ipcGetTaxZone(handle, 1, back), 1);
  EXPECT_EQ(std::vector<int16_t>(back, back + 12), std::vector<int16_t>(zones, zones + 12));
  std::vector<Step> expected;
  // One step 27 per month carries the month number 1..12, followed by a single step 28.
  for (int month = 1; month <= 12; ++month) expected.emplace_back(27, month);
  expected.emplace_back(28, 0);
  EXPECT_EQ(steps(expected.size()), expected);
}

TEST_F(TariffsOnSim, ExceptionalDaysWrittenAndReadBack) {
  ASSERT_EQ(ipcMTClear(handle, 2, 2), 1);
  const uint8_t days[] = {1, 1, 0, 0, 8, 3, 0, 1};
  ASSERT_EQ(ipcMTSetDayException(handle, 2, 2, days), 1);
  uint8_t back[8] = {};
  ASSERT_EQ(ipcMTGetDayException(handle, 2, 0, 2, back, sizeof back), 1);
  // The two four-byte halves come back swapped: {8,3,0,1} was written second and is answered
  // first.
  EXPECT_EQ(Bytes(back, back + 8), (Bytes{8, 3, 0, 1, 1, 1, 0, 0}));  // newest first
}

}  // namespace
