// The journals of the simulated RK3743 module: read with the archive
// commands, records stamped with the packed time and closed by a checksum.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "harness.h"

namespace morvell::sim::test {
namespace {

// Command numbers of the write enable and of the archive commands.
constexpr uint8_t kWriteEnable = 1, kClear = 29, kInfo = 30, kRecords = 31;

// Sends to address 1 and returns the answer's data, marking the test failed if the answer does not
// parse.
Bytes dataOf(Harness& h, RawClient& c, uint8_t command, std::array<uint8_t, kParamCount> p) {
  const ParsedAnswer a = parseAnswer(h.exchange(c, 1, command, p));
  EXPECT_TRUE(a.valid) << "command " << int(command);
  return a.data;
}

// A record's last byte must equal 0xFF XOR the 8-bit sum of all bytes before it. For the record 01
// 02 x, x must be 0xFC. size must be at least 1.
bool checksumHolds(const uint8_t* r, size_t size) {
  uint8_t sum = 0;
  for (size_t i = 0; i + 1 < size; ++i) sum = static_cast<uint8_t>(sum + r[i]);
  return r[size - 1] == (0xFF ^ sum);
}

// The year, month and day of a packed time, and its seconds within the minute.
void expectPackedTime(const uint8_t* t) {
  // The year in byte 6 may lag the local year by one. Month, day, hour and minute are masked from
  // bytes 5 down to 2, and bytes 0 and 1 form a little-endian count below 60000.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  EXPECT_LE(t[6] & 0x7F, tm.tm_year + 1900 - 2000);
  EXPECT_GE(t[6] & 0x7F, tm.tm_year + 1900 - 2000 - 1);
  EXPECT_GE(t[5] & 0x0F, 1);
  EXPECT_LE(t[5] & 0x0F, 12);
  EXPECT_GE(t[4] & 0x1F, 1);
  EXPECT_LE(t[3] & 0x1F, 23);
  EXPECT_LE(t[2] & 0x3F, 59);
  EXPECT_LT(t[0] | t[1] << 8, 60000);
}

TEST(ModuleJournals, EveryJournalHoldsStampedRecordsWithTheirChecksums) {
  Harness h("[rk3743]\naddress = 1\n");
  auto c = h.client();
  struct Case {
    uint8_t kind, size;
    uint16_t records;
    std::vector<size_t> times;  // offsets of packed times
  };
  // Kinds 4, 14 and 18 have record sizes 13, 15 and 11 and record counts 20, 3 and 12, each with
  // the offsets of its packed times.
  for (const Case& k : {Case{4, 13, 20, {1}}, Case{14, 15, 3, {0, 7}}, Case{18, 11, 12, {0}}}) {
    SCOPED_TRACE(int(k.kind));
    const Bytes info = dataOf(h, c, kInfo, params({k.kind}));
    ASSERT_EQ(info.size(), 15u);
    EXPECT_EQ(info[0] | info[1] << 8, k.records);
    EXPECT_EQ(info[4], k.size);
    Bytes records;  // in chunks that fit one answer
    // At most 250 / size records fit one answer, so kind 4 takes 19 records, then 1, and kind 18
    // takes all 12 at once. The first record index goes in parameter 1 and the count in parameter
    // 3.
    for (uint16_t first = 0; first < k.records; first += 250 / k.size) {
      const auto count = static_cast<uint8_t>(std::min<uint16_t>(250 / k.size, k.records - first));
      const Bytes chunk = dataOf(h, c, kRecords, params({k.kind, static_cast<uint8_t>(first), 0, count, 0}));
      records.insert(records.end(), chunk.begin(), chunk.end());
    }
    ASSERT_EQ(records.size(), size_t{k.size} * k.records);
    for (size_t at = 0; at < records.size(); at += k.size) {
      EXPECT_TRUE(checksumHolds(records.data() + at, k.size)) << "record " << at / k.size;
      for (size_t t : k.times) expectPackedTime(records.data() + at + t);
    }
  }
  // Kind 9 has no journal on this module and gets no valid answer.
  EXPECT_FALSE(parseAnswer(h.exchange(c, 1, kInfo, params({9}))).valid);  // no energy journals
}

TEST(ModuleJournals, ClearNeedsTheWriteEnableAndADamagedRecordComesBackInverted) {
  // The seed fills journal 18 with five records and corrupts record 2 on every read, so only that
  // record's checksum fails.
  Harness h("[rk3743]\naddress = 1\narchive18_fill = 5\nfault = corrupt-record 2 archive=18 always\n");
  auto c = h.client();
  const Bytes records = dataOf(h, c, kRecords, params({18, 0, 0, 5, 0}));
  ASSERT_EQ(records.size(), 55u);
  for (size_t r = 0; r < 5; ++r) EXPECT_EQ(checksumHolds(records.data() + 11 * r, 11), r != 2) << r;

  // The clear without a write enable is ignored and five records remain. After the write enable, a
  // clear empties the journal.
  h.exchange(c, 1, kClear, params({18}));  // without the write enable: ignored
  EXPECT_EQ(dataOf(h, c, kInfo, params({18}))[0], 5);
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  h.exchange(c, 1, kClear, params({18, 2}));
  const Bytes info = dataOf(h, c, kInfo, params({18}));
  EXPECT_EQ(info[0], 0);
  EXPECT_EQ(info[14], 2);  // the clear method, unchanged by the clear
}

TEST(ModuleJournals, SavedStateRestoresTheJournals) {
  Harness h("[rk3743]\naddress = 1\narchive4_fill = 7\narchive14_clear_method = password\n");
  std::string saved;
  // seedEntries gives the module's state as key and value pairs, which here form a new seed
  // section.
  h.line().withDevice(1, [&](Device& d) {
    for (const auto& [key, value] : d.seedEntries()) saved += key + " = " + value + "\n";
  });
  Harness again("[rk3743]\n" + saved);
  auto c = again.client();
  const Bytes info = dataOf(again, c, kInfo, params({4}));
  EXPECT_EQ(info[0], 7);
  EXPECT_EQ(dataOf(again, c, kInfo, params({14}))[14], 1);  // the password clear method
}

}  // namespace
}  // namespace morvell::sim::test
