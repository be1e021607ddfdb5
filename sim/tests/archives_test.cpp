/*
 * Tests the transducer's journals. Archive is checked as a ring of fixed-size records with an
 * information block, with clearing that may keep records, and with an announced count that
 * replaces the true one. ArchiveStore is checked for the journals it starts with.
 * Transducer::configure is checked on seed keys that shape, fill and break journals, and the
 * layout of energy and profile records is checked against the variant, version, tariff count and
 * profile configuration.
 */
#include "devices/transducer/archives.h"

#include <gtest/gtest.h>

#include <string>

#include "devices/transducer/transducer.h"

namespace morvell::sim::transducer {
namespace {

const DeviceTime kStamp{26, 12, 13, 1, 2, 3, 0, 7};

// Record bytes count up from `first`, wrapping modulo 256, so every slot read back can be told
// apart.
Bytes record(uint8_t first, uint8_t size) {
  Bytes r(size);
  for (uint8_t i = 0; i < size; ++i) r[i] = static_cast<uint8_t>(first + i);
  return r;
}

TEST(Archive, InformationCarriesCountCapacityWrapSizeTimeAndLevel) {
  Archive a(4, 3, kStamp);
  a.append(record(1, 4).data());
  a.setClearMethod(Archive::kClearByPassword);
  // The first five info bytes are traced here: next slot 1 in bytes 0–1, capacity 3 in bytes 2–3,
  // record size 4 in byte 4, then the eight stamp bytes.
  EXPECT_EQ(a.info(), (Bytes{1, 0, 3, 0, 4, 26, 12, 13, 1, 2, 3, 0, 7, 0, 1}));
  a.append(record(5, 4).data());
  a.append(record(9, 4).data());
  // With capacity 3, the fourth append overwrites slot 0: the next slot is 1, the top bit of the
  // capacity's high byte marks the wrap, valid() stays 3, and read(0, 2) gives the new slot 0 and
  // then slot 1.
  a.append(record(13, 4).data());  // over the first slot
  const Bytes info = a.info();
  EXPECT_EQ(info[0], 1);     // the next slot
  EXPECT_EQ(info[3], 0x80);  // wrapped
  EXPECT_EQ(a.valid(), 3);
  EXPECT_EQ(*a.read(0, 2), (Bytes{13, 14, 15, 16, 5, 6, 7, 8}));
}

TEST(Archive, RecordsBeyondTheCapacityAreNotAnswered) {
  Archive a(16, 300, kStamp);
  // 285 + 15 = 300 ends exactly at the capacity; 290 + 15 = 305 runs past it and gets no answer.
  EXPECT_TRUE(a.read(285, 15));
  EXPECT_FALSE(a.read(290, 15));
}

TEST(Archive, ClearEmptiesAndStampsUnlessAFaultKeepsRecords) {
  struct Case {
    uint16_t keeps, left;
  };
  // Keeping is capped by what the ring holds: keeps 2 of 5 leaves 2, and keeps 100 of 5 leaves all
  // 5.
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{100, 5}}) {
    Archive a(4, 10, DeviceTime{});
    for (uint8_t i = 0; i < 5; ++i) a.append(record(i, 4).data());
    a.setClearKeeps(c.keeps);
    a.setClearMethod(Archive::kClearByPassword);
    a.clear(kStamp);
    const Bytes info = a.info();
    EXPECT_EQ(a.written(), c.left) << "keeps " << c.keeps;
    EXPECT_EQ(info[14], Archive::kClearByPassword);  // a clear keeps the method
    EXPECT_EQ(Bytes(info.begin() + 5, info.begin() + 13), Bytes(kStamp.begin(), kStamp.end()));
  }
}

TEST(Archive, ClearThatKeepsEveryRecordKeepsTheWrapBit) {
  Archive a(4, 2, kStamp);
  for (uint8_t i = 0; i < 2; ++i) a.append(record(i, 4).data());
  a.setClearKeeps(2);
  a.clear(kStamp);
  // When the kept records fill the whole two-slot ring, written() reads 0 while wrapped() stays
  // true.
  EXPECT_EQ(a.written(), 0);
  EXPECT_TRUE(a.wrapped());
}

TEST(Archive, AnnouncedCountReplacesTheTrueOne) {
  Archive a(16, 300, kStamp);
  a.setAnnounced(400);
  // 400 exceeds the capacity of 300, yet info bytes 0–1 carry it.
  EXPECT_EQ(getU16(a.info().data()), 400);
}

TEST(ArchiveStore, EventsAndAccumulationStartWithDatedRecords) {
  ArchiveStore store(kStamp);
  const Archive* events = store.find(4);
  ASSERT_TRUE(events);
  ASSERT_GT(events->written(), 1);
  const Bytes two = *events->read(0, 2);
  EXPECT_NE(two[0], 0);                               // an event code
  // Record 0's bytes 1–6 are compared with record 1's bytes 17–22, the same field one 16-byte
  // record later.
  EXPECT_LE(Bytes(two.begin() + 1, two.begin() + 7),  // dated in order
            Bytes(two.begin() + 17, two.begin() + 23));
  const Archive* daily = store.find(9);
  ASSERT_TRUE(daily);
  // Bytes 4–7 of each daily record hold a 32-bit energy that grows from one record to the next.
  EXPECT_LT(getU32(daily->read(0, 1)->data() + 4), getU32(daily->read(1, 1)->data() + 4));  // energy grows
  EXPECT_FALSE(store.find(8));
}

TEST(ArchiveSeed, KeysShapeFillAndBreakArchives) {
  Transducer t;
  std::string error;
  // The 24 hex digits of archive7_records make 12 bytes, two records of journal 7, which is why
  // written() is 2 below; tariff_zones takes twelve signed numbers.
  for (auto [key, value] : {std::pair{"archive16_shape", "16,300"},
                            {"archive16_fill", "300"},
                            {"archive16_wrapped", "on"},
                            {"archive16_level", "0"},
                            {"archive9_clear_keeps", "50"},
                            {"archive7_records", "07 00 01 00 00 00 17 3B 02 00 00 00"},
                            {"tariff_zones", "1,2,3,4,5,6,7,8,9,10,11,-12"}})
    ASSERT_TRUE(t.configure(key, value, error)) << key << ": " << error;
  EXPECT_EQ(t.archives().find(16)->valid(), 300);
  EXPECT_EQ(t.archives().find(16)->info()[14], 0);
  EXPECT_EQ(t.archives().find(7)->written(), 2);
  EXPECT_EQ(t.archives().tariffZones()[11], -12);
  // Each is refused: journal 8 does not exist in the store, three bytes are not whole records, the
  // shape lacks its second number, the key names no known setting, and two zones fall short of the
  // twelve accepted above.
  for (auto [key, value] : {std::pair{"archive8_fill", "1"},
                            {"archive7_records", "07 00 01"},
                            {"archive16_shape", "16"},
                            {"archive16_level", "5"},
                            {"archive16_clear_method", "off"},
                            {"archive16_colour", "1"},
                            {"tariff_zones", "1,2"}})
    EXPECT_FALSE(t.configure(key, value, error)) << key;
}


// The energy journals by firmware: one record of every tariff (the date,
// then four energies a tariff) for variant 0x18 and for 0x17 from version 10,
// a 20-byte record per tariff before.
TEST(ArchiveSeed, EnergyRecordsFollowTheVariantVersionAndTariffCount) {
  struct Case {
    const char* variant;
    const char* version;
    const char* config;
    uint8_t size, tariffs;
  };
  // Sizes traced: with one date prefix of 3 bytes and 16 per tariff, three tariffs give 3 + 48 =
  // 51, two give 35, a config tariff byte of 0 counts as one tariff (19), and the older layout is
  // 20 bytes.
  for (const Case c : {Case{"0x17", "9", "00 00 00 00 00 03 00 00 00", 20, 0},
                       Case{"0x17", "10", "00 00 00 00 00 03 00 00 00", 51, 3},
                       Case{"0x17", "23", "00 00 00 00 00 00 00 00 00", 19, 1},
                       Case{"0x18", "7", "00 00 00 00 00 02 00 00 00", 35, 2},
                       Case{"0x05", "25", "00 00 00 00 00 02 00 00 00", 20, 0}}) {
    SCOPED_TRACE(std::string(c.variant) + " version " + c.version);
    Transducer t;
    std::string error;
    for (auto [key, value] : {std::pair{"variant", c.variant}, {"version", c.version}, {"config", c.config}})
      ASSERT_TRUE(t.configure(key, value, error)) << key << ": " << error;
    for (uint8_t kind : {9, 10, 11, 12}) {
      const Archive& a = *t.archives().find(kind);
      ASSERT_EQ(a.recordSize(), c.size) << +kind;
      ASSERT_GE(a.written(), 3);
      const Bytes first = *a.read(0, 1), second = *a.read(1, 1);
      EXPECT_GE(first[1], 1);  // a month
      EXPECT_LE(first[1], 12);
      if (c.tariffs == 0) {
        // In the 20-byte layout byte 3 is the tariff number and the energy starts at byte 4.
        EXPECT_EQ(first[3], 1);  // the tariff number
        EXPECT_LT(getU32(first.data() + 4), getU32(second.data() + 4));
        continue;
      }
      for (size_t tariff = 0; tariff < c.tariffs; ++tariff) {  // growing with the date and the tariff
        // The first energy of each tariff follows the 3-byte date, 16 bytes after the previous
        // tariff's.
        const size_t at = 3 + 16 * tariff;
        EXPECT_LT(getU32(first.data() + at), getU32(second.data() + at));
        if (tariff) {
          // The energy must also exceed the same energy of the tariff before it in the same
          // record.
          EXPECT_LT(getU32(first.data() + at - 16), getU32(first.data() + at));
        }
      }
    }
  }
}

}  // namespace
}  // namespace morvell::sim::transducer

namespace morvell::sim::transducer {
namespace {

// The profile journal follows its configuration: record size by the field
// mask and interval type, records generated for it, the command 49 answer.
TEST(ProfileJournal, ConfigurationShapesTheJournalAndItsRecords) {
  struct Case {
    const char* config;
    uint8_t size;
  };
  // Edge cases of the layout: the time, fields of 2 and 4 bytes, the
  // incompleteness byte; bits above 20 have no field.
  for (const Case c : {Case{"0x140001,1,60,0,0", 17}, Case{"0,0,1,0,0", 1}, Case{"0x1FFFFF,1,1,0xFFFF,10", 55},
                       Case{"0xFFE00001,0,1,0,0", 3}}) {
    SCOPED_TRACE(c.config);
    Transducer t;
    std::string error;
    ASSERT_TRUE(t.configure("profile_config", c.config, error)) << error;
    ASSERT_TRUE(t.configure("archive16_fill", "10", error)) << error;
    const Archive& a = *t.archives().find(16);
    EXPECT_EQ(a.recordSize(), c.size);
    EXPECT_EQ(a.written(), 10);
    const ProfileConfig& p = t.profileConfig();
    const Bytes answer = p.answer();
    ASSERT_EQ(answer.size(), 12u);
    // The 12-byte answer carries the mask in bytes 0–3 and afterStop in bytes 10–11.
    EXPECT_EQ(getU32(answer.data()), p.mask);
    EXPECT_EQ(getU16(answer.data() + 10), p.afterStop);
    if (p.intervalType == 1) {  // packed times an interval apart, in order
      const Bytes first = *a.read(0, 1), last = *a.read(9, 1);
      // The low nibble of byte 5 of a packed time holds a month, 1 to 12.
      EXPECT_GE(first[5] & 0x0F, 1);
      EXPECT_LE(first[5] & 0x0F, 12);
      EXPECT_NE(Bytes(first.begin(), first.begin() + 7), Bytes(last.begin(), last.begin() + 7));
    }
  }
  Transducer t;
  std::string error;
  // Refused: four values instead of five, a mask beyond 32 bits, a second value of 0x10000, and
  // six values.
  for (const char* bad : {"1,2,3,4", "0x100000000,0,1,0,0", "1,0x10000,1,0,0", "1,0,1,0,0,0"})
    EXPECT_FALSE(t.configure("profile_config", bad, error)) << bad;
}

}  // namespace
}  // namespace morvell::sim::transducer
