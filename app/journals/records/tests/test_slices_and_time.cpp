// Time slices in their new and old layouts, and the summer-time setting of
// timestamps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journalrecord.h"

namespace {

using morvell::TJournalContext;
using morvell::TJournalOutput;
using morvell::TJournalStep;
using Bytes = std::vector<uint8_t>;

// Builds a context for model 0x4710 with the given variant and version, then sets the power kind
// and a 60-second slice period; the old-layout cases derive their times from that period.
TJournalContext Device(uint8_t variant, uint8_t version, uint8_t powerKind) {
  TSensorType identity{};
  identity.model = 0x4710;
  identity.variant = variant;
  identity.version = version;
  TJournalContext c = morvell::JournalContextFor(identity);
  c.powerKind = powerKind;
  c.slicePeriodSeconds = 60;
  return c;
}

// Fails the test unless the formatter goes on without a problem, then returns only the list lines.
// Index 0 of a one-record journal is the default.
std::vector<std::string> Lines(int code, const TJournalContext& c, const Bytes& r, uint32_t index = 0,
                               uint32_t count = 1) {
  TJournalOutput out;
  EXPECT_EQ(morvell::FormatJournalRecord(code, {r.data(), r.size(), index, count}, c, out), TJournalStep::kGoOn);
  EXPECT_FALSE(out.problem.has_value());
  return out.lines;
}

// Each case pairs a context and raw record with the single line it must produce.
struct SliceCase {
  const char* name;
  TJournalContext context;
  Bytes record;
  uint32_t index;
  uint32_t count;
  std::string line;
};

TEST(Slices, EveryLayoutAndPowerKind) {
  // The divisor is set on the context after it is built, so the formatter reads it from the
  // context rather than from the identity.
  TJournalContext divided = Device(0x17, 10, 2);
  divided.scaleDivisor = 4;
  // In the two cases before version 4 the time counts back from the last record. Index 7 of 10 is
  // (10 - 1 - 7) * 60 = 120 s after the base, shown as 0.2.0. Index 9 of 10 is 0 s. The shown
  // numbers are index + 1: 8 and 10.
  const SliceCase cases[] = {
      {"new layout, four values, both flags",
       Device(0x18, 20, 3),
       {0x0F, 0x65, 0x61, 0x0F, 10, 0, 0, 20, 0, 0, 30, 0, 0, 0x40, 0x42, 0x0F, 0x03},
       0,
       1,
       "    1; OT; 5 Март 2008 : 14.5.3; 1.000; 2.000; 3.000; 100000.000"},
      {"new layout, one value, the on flag",
       Device(0x18, 20, 1),
       {0x0F, 0x65, 0x61, 0x0F, 1, 0, 0, 0x02},
       0,
       1,
       "    1; ON; 5 Март 2008 : 14.5.3; 0.100"},
      {"new layout from version 10, the scale divisor",
       divided,
       {0x0F, 0x65, 0x61, 0x0F, 40, 0, 0, 80, 0, 0, 0x01},
       0,
       1,
       "    1; TC; 5 Март 2008 : 14.5.3; 1.000; 2.000"},
      {"old layout before version 4: the time counted back, one value",
       Device(0x17, 2, 1),
       {0x0F, 0x80},
       7,
       10,
       "    8; ON; 1 Январь 2000 : 0.2.0; 1.5"},
      {"old layout before version 4: the last record at 0",
       Device(0x17, 3, 2),
       {0x03, 0x40, 0x07, 0x00},
       9,
       10,
       "   10; TC; 1 Январь 2000 : 0.0.0; 0.3; 0.7"},
      {"old layout from version 4: the timestamp comes first",
       Device(0x17, 9, 3),
       {0x0F, 0x65, 0x61, 0x0F, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00},
       0,
       1,
       "    1; OK; 5 Март 2008 : 14.5.3; 0.1; 0.2; 0.3; 0.4"},
  };
  // SCOPED_TRACE puts the case name on any failure inside Lines as well.
  for (const SliceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(0x01, c.context, c.record, c.index, c.count), std::vector<std::string>{c.line});
  }
}

// Power kind 0 fits no layout, so even an 8-byte record stops with a problem.
TEST(Slices, AnUndefinedPowerKindFitsNoLayout) {
  const Bytes r(8, 0);
  TJournalOutput out;
  EXPECT_EQ(morvell::FormatJournalRecord(0x01, {r.data(), r.size(), 0, 1}, Device(0x18, 20, 0), out),
            TJournalStep::kStop);
  EXPECT_TRUE(out.problem.has_value());
}

// 2015-07-01 12:00:00 and 2015-01-10 00:00:00 as timestamps.
const Bytes kJuly = {0xC0, 0x92, 0x26, 0x1D};
const Bytes kJanuary = {0x00, 0x28, 0x43, 0x1C};

// Appends 0xFF xor the byte sum, so all bytes together sum to 0xFF modulo 256. For {1, 2} the sum
// is 3, the check byte is 0xFC, and 3 + 0xFC = 0xFF.
Bytes Checked(Bytes data) {
  uint8_t sum = 0;
  // The uint8_t sum wraps modulo 256 on each addition.
  for (uint8_t b : data) sum = static_cast<uint8_t>(sum + b);
  data.push_back(static_cast<uint8_t>(0xFF ^ sum));
  return data;
}

// The 0x0E record is two timestamps plus the check byte. With the setting on, the July time gains
// an hour while the January time stays, so the correction depends on each timestamp's own date.
TEST(SummerTime, AJulyTimestampMovesOnHourWithTheSettingAndJanuaryStays) {
  Bytes record = kJuly;
  record.insert(record.end(), kJanuary.begin(), kJanuary.end());
  record = Checked(record);
  TJournalContext c = Device(0x05, 20, 1);
  // The same record and context are formatted twice, so only the setting differs between the two
  // expected lines.
  c.summerTimeCorrection = false;
  EXPECT_EQ(Lines(0x0E, c, record), std::vector<std::string>{"    1; 1 Июль 2015 : 12.0.0; 10 Январь 2015 : 0.0.0"});
  c.summerTimeCorrection = true;
  EXPECT_EQ(Lines(0x0E, c, record), std::vector<std::string>{"    1; 1 Июль 2015 : 13.0.0; 10 Январь 2015 : 0.0.0"});
}

// The slice record is not passed through Checked, and the same July timestamp gains its hour here
// too, so the setting reaches slices as well.
TEST(SummerTime, SlicesFollowTheSettingToo) {
  Bytes record = kJuly;
  record.insert(record.end(), {1, 0, 0, 0});
  TJournalContext c = Device(0x18, 20, 1);
  c.summerTimeCorrection = true;
  EXPECT_EQ(Lines(0x01, c, record), std::vector<std::string>{"    1; OK; 1 Июль 2015 : 13.0.0; 0.100"});
}

}  // namespace
