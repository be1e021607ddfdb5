// Archives read, written and cleared on the simulated transducer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sim_channel.h"

using namespace io4710::testing;
using morvell::sim::Bytes;
using morvell::sim::transducer::Transducer;

namespace {

class ArchivesOnSim : public SimChannelTest {
 protected:
  // kind 16 holds 300 of 400 16-byte records. Kind 13 took 103 writes into 100 slots, so it is
  // wrapped. Kind 9 holds 30 records, and kind 17's 251-byte records cannot fit one answer.
  std::string seed() const override {
    return "[transducer]\naddress = 1\n"
           "archive16_shape = 16,400\narchive16_fill = 300\n"  // 300 of 400: 20 chunks of 15
           "archive13_shape = 15,100\narchive13_fill = 103\n"  // wrapped, the count says 3
           "config = 00 00 00 00 00 02 00 00 00\n"  // two tariffs: energy records of 3 + 2 x 16 bytes
           "archive9_fill = 30\n"
           "archive17_shape = 251,4\narchive17_fill = 2\n";  // records too large for one answer
  }
  // Reads straight from the simulated archive rather than through the library, giving the expected
  // bytes for what the library returned.
  Bytes records(uint8_t kind, uint16_t first, uint16_t count) {
    Bytes b;
    device([&](Transducer& t) { b = *t.archives().find(kind)->read(first, count); });
    return b;
  }
  // The barrier makes sure every earlier request is logged. Each command 31 then yields (first
  // record, count) from parameter bytes 1-2 and 3-4, little-endian; the barrier's own command 26
  // is not counted.
  std::vector<Step> chunkRequests() {
    std::vector<Step> out;
    barrier();  // every request before it is in the log
    for (const auto& r : sim().requests())
      if (r.command == 31) out.emplace_back(r.params[1] | r.params[2] << 8, r.params[3] | r.params[4] << 8);
    return out;
  }
};

// 300 records at 15 per chunk give 20 requests: (0,15), (15,15) up to (285,15).
TEST_F(ArchivesOnSim, FullArchiveComesInChunksOfWholeRecords) {
  uint8_t* buffer = nullptr;
  TMagazineInfoEx ext{};
  ASSERT_EQ(ipcMRead(handle, 1, 16, &buffer, &ext), 1);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(Bytes(buffer, buffer + 300 * 16), records(16, 0, 300));
  xFreeBuffer(buffer);
  EXPECT_EQ(+ext.readStatus, uint32_t{IO_READ_OK});
  EXPECT_EQ(+ext.archiveSize, 400u * 16);
  EXPECT_EQ(+ext.kind, 16u);
  std::vector<Step> expected;
  for (int first = 0; first < 300; first += 15) expected.emplace_back(first, 15);
  EXPECT_EQ(chunkRequests(), expected);
}

// The count byte is 3 and the wrap bit is set in byte 3, so all 100 slots are read. 15-byte
// records give 16 per chunk: six chunks of 16, then one of 4.
TEST_F(ArchivesOnSim, WrappedArchiveReadsEveryRecordOfItsCapacity) {
  uint8_t* buffer = nullptr;
  TMagazineInfoEx ext{};
  ASSERT_EQ(ipcMRead(handle, 1, 13, &buffer, &ext), 1);
  EXPECT_EQ(ext.raw[0], 3);  // the count names the next slot
  EXPECT_EQ(ext.raw[3] & 0x80, 0x80);
  EXPECT_EQ(Bytes(buffer, buffer + 100 * 15), records(13, 0, 100));
  xFreeBuffer(buffer);
  std::vector<Step> expected;
  for (int first = 0; first < 100; first += 16) expected.emplace_back(first, first + 16 <= 100 ? 16 : 100 - first);
  EXPECT_EQ(chunkRequests(), expected);
}

TEST_F(ArchivesOnSim, EmptyArchiveReadsNothingAndAllocatesNothing) {
  // Starts non-null so the test shows that an empty archive sets the pointer to null while the
  // call still returns 1.
  uint8_t* buffer = reinterpret_cast<uint8_t*>(&handle);
  TMagazineInfoEx ext{};
  EXPECT_EQ(ipcMRead(handle, 1, 15, &buffer, &ext), 1);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(+ext.readStatus, uint32_t{IO_READ_NOTHING});
  EXPECT_TRUE(chunkRequests().empty());
}

// A 251-byte record cannot fit one answer, so the read returns 0 and sends no command 31.
TEST_F(ArchivesOnSim, RecordsLargerThanOneAnswerAreNotAskedFor) {
  uint8_t* buffer = nullptr;
  TMagazineInfoEx ext{};
  EXPECT_EQ(ipcMRead(handle, 1, 17, &buffer, &ext), 0);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(+ext.readStatus, uint32_t{IO_READ_NOTHING});
  EXPECT_TRUE(chunkRequests().empty());
}

TEST_F(ArchivesOnSim, ExtendedInformationAfterAClear) {
  // After the clear, ext.raw must equal the device's own 15 information bytes. The time fields
  // come from bytes 5-10, with the year being 2000 plus byte 5.
  ASSERT_EQ(ipcMClear(handle, 1, 9, 0x0A21), 1);
  TMagazineInfoEx ext{};
  ASSERT_EQ(ipcMGetInfo2(handle, 1, 9, &ext), 1);
  Bytes info;
  device([&](Transducer& t) { info = t.archives().find(9)->info(); });
  EXPECT_EQ(Bytes(ext.raw, ext.raw + 15), info);
  EXPECT_EQ(+ext.kind, 9u);
  EXPECT_EQ(+ext.clearLevel, 2u);  // the journal's clear method: always taken
  EXPECT_EQ(+ext.archiveSize, 62u * 35);  // one record holds every tariff (variant 0x17 from version 10)
  EXPECT_EQ(+ext.empty, 0u);
  const TSystemTime time = ext.time;
  EXPECT_EQ(time.wYear, 2000 + info[5]);
  EXPECT_EQ(time.wMonth, info[6]);
  EXPECT_EQ(time.wDay, info[7]);
  EXPECT_EQ(time.wHour, info[8]);
  EXPECT_EQ(time.wMinute, info[9]);
  EXPECT_EQ(time.wSecond, info[10]);
}

// The ReadWork callback has no user pointer, so the state is static and reset per case. take logs
// every index it is handed. It refuses once refuseAt records are kept, and otherwise copies
// ext->raw[4] bytes, the record size.
struct Handed {
  static inline std::vector<Bytes> records;
  static inline std::vector<uint16_t> indexes;
  static inline size_t refuseAt = SIZE_MAX;
  static uint8_t take(const uint8_t* record, TMagazineInfoEx* ext) {
    indexes.push_back(static_cast<uint16_t>(ext->recordIndex));
    if (records.size() == refuseAt) return 0;
    records.emplace_back(record, record + ext->raw[4]);  // the record size
    return 1;
  }
};

TEST_F(ArchivesOnSim, ReadWorkHandsEveryRecordInOrderOrStopsWhereTheCallbackSays) {
  struct Case {
    size_t refuseAt;
    int32_t result;
    uint32_t status;
    size_t handed;
  };
  // The full read hands all 30 records of kind 9, the last index being 29. With refuseAt 2, the
  // third call (index 2) is refused, leaving two kept, and the reported recordIndex is that
  // refused one.
  for (const Case c : {Case{SIZE_MAX, 1, IO_READ_OK, 30}, Case{2, 0, IO_READ_STOPPED, 2}}) {
    Handed::records.clear();
    Handed::indexes.clear();
    Handed::refuseAt = c.refuseAt;
    TMagazineInfoEx ext{};
    EXPECT_EQ(ipcMReadWork(handle, 1, 9, &Handed::take, &ext), c.result);
    EXPECT_EQ(+ext.readStatus, c.status);
    ASSERT_EQ(Handed::records.size(), c.handed);
    for (size_t i = 0; i < c.handed; ++i) EXPECT_EQ(Handed::records[i], records(9, static_cast<uint16_t>(i), 1));
    EXPECT_EQ(Handed::indexes.back(), std::min<size_t>(c.refuseAt, 29));
    EXPECT_EQ(+ext.recordIndex, +Handed::indexes.back());
  }
}

TEST_F(ArchivesOnSim, EmergencyRecordsComeAsFarAsOneAnswerCarries) {
  uint8_t buffer[16 * 16] = {};
  // 15 records of 16 bytes, 240 in all, fit one answer and match kind 4's first records. 16
  // records would need 256 bytes.
  ASSERT_EQ(ipcMGetCrash(handle, 1, 0, 15, buffer), 1);
  EXPECT_EQ(Bytes(buffer, buffer + 15 * 16), records(4, 0, 15));
  EXPECT_EQ(ipcMGetCrash(handle, 1, 0, 16, buffer), 0);  // 256 bytes: cut by the device
}

TEST_F(ArchivesOnSim, WrittenRecordsReadBack) {
  // The tariff journal is cleared first, so the read returns exactly the two 6-byte zones written.
  ASSERT_EQ(ipcMTClear(handle, 1, 7), 1);
  const uint8_t zones[] = {7, 0, 1, 0, 0, 0, 23, 59, 2, 0, 0, 0};
  ASSERT_EQ(ipcMWrite(handle, 1, 7, zones, 2), 1);
  uint8_t* buffer = nullptr;
  ASSERT_EQ(ipcMRead(handle, 1, 7, &buffer, nullptr), 1);
  // The tariff journals answer newest first.
  EXPECT_EQ(Bytes(buffer, buffer + sizeof zones), (Bytes{23, 59, 2, 0, 0, 0, 7, 0, 1, 0, 0, 0}));
  xFreeBuffer(buffer);
}

// A device whose information announces more records than its capacity.
class ArchiveBeyondCapacity : public SimChannelTest {
 protected:
  std::string seed() const override {
    return "[transducer]\naddress = 1\narchive16_shape = 16,300\narchive16_fill = 200\narchive16_announce = 400\n";
  }
};

// The information announces 400 records while only 300 slots exist. Chunks past the capacity fail,
// the last logged request is a command 31 that got no answer, and the buffer is released.
TEST_F(ArchiveBeyondCapacity, ChunkPastTheCapacityFailsAndTheBufferIsGone) {
  uint8_t* buffer = nullptr;
  TMagazineInfoEx ext{};
  EXPECT_EQ(ipcMRead(handle, 1, 16, &buffer, &ext), 0);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(+ext.readStatus, uint32_t{IO_READ_FAILED});
  EXPECT_EQ(sim().requests().back().command, 31);
  EXPECT_EQ(sim().requests().back().answers, 0);
}

// One ClearAll scenario: extra seed keys, the expected result and stopping kind, and the kinds
// expected to be cleared.
struct ClearCase {
  const char* name;
  const char* keys;
  int32_t result, stoppedAt;
  std::vector<int> clearedKinds;  // command 29, in order
  int keptKind = 0;               // a kind whose clear leaves `kept` records
  uint16_t kept = 0;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearAllOnSim : public SimChannelTest, public ::testing::WithParamInterface<ClearCase> {
 protected:
  std::string seed() const override {
    return std::string("[transducer]\naddress = 1\narchive1_fill = 40\narchive13_fill = 5\n") + GetParam().keys;
  }
};

// Each cleared kind must show command 29 followed by command 30, with the kind in parameter byte
// 0, in the order listed. Afterwards every cleared kind is empty except keptKind, which keeps
// `kept`.
TEST_P(ClearAllOnSim, ClearsTheUserKindsInOrderAndStopsAtTheFirstThatKeepsRecords) {
  const ClearCase& c = GetParam();
  int32_t stoppedAt = -1;
  EXPECT_EQ(ipcMClearAll(handle, 1, 0x21, &stoppedAt), c.result);
  EXPECT_EQ(stoppedAt, c.stoppedAt);
  std::vector<Step> expected;
  for (int kind : c.clearedKinds) {
    expected.emplace_back(29, kind);
    expected.emplace_back(30, kind);
  }
  EXPECT_EQ(steps(expected.size()), expected);
  device([&](Transducer& t) {
    for (int kind : c.clearedKinds) {
      const auto* a = t.archives().find(static_cast<uint8_t>(kind));
      EXPECT_EQ(a->written(), kind == c.keptKind ? c.kept : 0) << "kind " << kind;
      EXPECT_EQ(a->info()[14], 2);  // the clear method, whatever the clear value
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ClearAllOnSim,
    ::testing::Values(
        ClearCase{"all_clear", "", 1, 0, {1, 4, 9, 10, 11, 12, 13}},
        ClearCase{"daily_refuses", "archive9_clear_keeps = 30\n", 0, 9, {1, 4, 9}, 9, 30},
        // the count starts again at 0, but every slot still holds a record
        ClearCase{"wrapped_daily_refuses", "archive9_fill = 62\narchive9_clear_keeps = 100\n", 0, 9, {1, 4, 9}, 9, 0},
        // one record left passes the check the clear is judged by
        ClearCase{"one_left_passes", "archive9_clear_keeps = 1\n", 1, 0, {1, 4, 9, 10, 11, 12, 13}, 9, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The clear level a journal shows is the method its clear enforces.
struct MethodCase {
  const char* name;
  const char* method;
  uint32_t value;
  int32_t cleared;
  int32_t level;
};

void PrintTo(const MethodCase& c, std::ostream* os) { *os << c.name; }

class ClearMethodOnSim : public SimChannelTest, public ::testing::WithParamInterface<MethodCase> {
 protected:
  std::string seed() const override {
    return std::string("[transducer]\naddress = 1\npassword1 = 77\narchive4_clear_method = ") + GetParam().method + "\n";
  }
};

// The level is read before and after the clear, and must equal the method in both readings whether
// or not the clear succeeded.
TEST_P(ClearMethodOnSim, LevelShownIsTheMethodEnforced) {
  const MethodCase& c = GetParam();
  int32_t level = 99;
  ASSERT_EQ(ipcMGetClearLevel(handle, 1, 4, &level), 1);
  EXPECT_EQ(level, c.level);
  EXPECT_EQ(ipcMClear(handle, 1, 4, c.value), c.cleared);
  ASSERT_EQ(ipcMGetClearLevel(handle, 1, 4, &level), 1);
  EXPECT_EQ(level, c.level);  // a clear keeps the method
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ClearMethodOnSim,
    ::testing::Values(MethodCase{"forbidden_refuses", "forbidden", 77, 0, 0},
                      MethodCase{"password_wrong_refused", "password", 76, 0, 1},
                      MethodCase{"password_right_clears", "password", 77, 1, 1},
                      MethodCase{"full_always_clears", "full", 5, 1, 2},
                      MethodCase{"older_level_key_reads_alike", "1\narchive4_level = 0", 77, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class IgnoredClear : public SimChannelTest {
 protected:
  std::string seed() const override { return "[transducer]\naddress = 1\nfault = ignore-writes always\n"; }
};

// The device ignores writes, so the checks after both clears still see records, and both clears
// fail. ipcMWrite still returns 1, and the barrier confirms kind 4 kept its 20 records and kind 7
// stayed empty.
TEST_F(IgnoredClear, ClearThatChangesNothingIsAFailure) {
  EXPECT_EQ(ipcMClear(handle, 1, 4, 0), 0);
  EXPECT_EQ(ipcMTClear(handle, 1, 4), 0);
  uint8_t zone[6] = {23, 59, 1};
  EXPECT_EQ(ipcMWrite(handle, 1, 7, zone, 1), 1);  // a write without an answer cannot tell
  barrier();
  device([](Transducer& t) {
    EXPECT_EQ(t.archives().find(4)->written(), 20);
    EXPECT_EQ(t.archives().find(7)->written(), 0);
  });
}

}  // namespace
