// The tariff journals answer their records newest first; the store and the
// other journals keep written order.
#include "devices/transducer/tariff_archives.h"

#include <gtest/gtest.h>

#include "devices/transducer/transducer.h"

namespace morvell::sim::transducer {
namespace {

// One fixed device time handed to every Archive built below.
const DeviceTime kStamp{26, 12, 13, 1, 2, 3, 0, 7};

// Appends records of three bytes whose bytes all hold `value`.
void Write(Archive& a, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) {
    const uint8_t r[3] = {v, v, v};
    a.append(r);
  }
}

// Builds the expected answer by repeating each value three times, in the order given. For example,
// Records({3, 2, 1}) gives 3,3,3,2,2,2,1,1,1.
Bytes Records(std::initializer_list<uint8_t> values) {
  Bytes b;
  for (uint8_t v : values) b.insert(b.end(), 3, v);
  return b;
}

TEST(TariffArchive, RecordsComeNewestFirst) {
  struct Case {
    const char* name;
    std::initializer_list<uint8_t> written;
    uint16_t first, count;
    std::optional<Bytes> answered;
  };
  // A read past the written records that stays within the four slots answers zero-filled records.
  // A read running past the last slot answers nullopt.
  const Case cases[] = {
      {"all of three", {1, 2, 3}, 0, 3, Records({3, 2, 1})},
      {"from the second", {1, 2, 3}, 1, 2, Records({2, 1})},
      {"past the valid records: empty slots", {1, 2}, 1, 3, Records({1, 0, 0})},
      {"wrapped: the newest is before the next slot", {1, 2, 3, 4, 5, 6}, 0, 4, Records({6, 5, 4, 3})},
      {"beyond the capacity", {1}, 3, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three-byte records in four slots. Writing 1 to 6 wraps, leaving 3, 4, 5 and 6, so the newest
    // four come back as 6, 5, 4, 3.
    Archive a(3, 4, kStamp);
    Write(a, c.written);
    EXPECT_EQ(ReadNewestFirst(a, c.first, c.count), c.answered);
  }
}

TEST(TariffArchive, OnlyTheFourTariffKindsAreReversed) {
  for (int kind = 0; kind < 20; ++kind)
    EXPECT_EQ(IsTariffArchive(static_cast<uint8_t>(kind)), kind == 2 || kind == 3 || kind == 6 || kind == 7)
        << kind;
}

// With no slots, a read of zero records is an empty string, while a read of even one record yields
// no value.
TEST(TariffArchive, AnEmptyShapeAnswersNothing) {
  Archive a(3, 0, kStamp);
  EXPECT_EQ(ReadNewestFirst(a, 0, 0), Bytes{});
  EXPECT_FALSE(ReadNewestFirst(a, 0, 1));
}

}  // namespace
}  // namespace morvell::sim::transducer
