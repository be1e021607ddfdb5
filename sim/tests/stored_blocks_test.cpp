/*
 * Checks each stored parameter block through a round trip: after the write enable, a block is
 * written with one command and read back with its paired read command. Each BlockCase gives the
 * two command numbers, the bytes written and the bytes the read must answer. The answer can differ
 * from what was written where the device refuses the block or keeps some of its own bytes.
 */
#include <gtest/gtest.h>

#include "harness.h"

namespace morvell::sim::test {
namespace {

struct BlockCase {
  const char* name;
  uint8_t write, read;
  Bytes block;    // parameter bytes of the write
  Bytes readBack;  // what the read then answers
};

// Makes gtest name a failing case by its name instead of printing its bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class StoredBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(StoredBlock, WriteWithWriteEnableThenReadBack) {
  const auto p = GetParam();
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  // The block is copied into a zero-filled array of the full parameter count, so every byte past
  // the block is sent as zero; a block must not be longer than kParamCount.
  std::array<uint8_t, kParamCount> params{};
  std::copy(p.block.begin(), p.block.end(), params.begin());
  // The write enable goes first because every case's write expects it.
  h.exchange(c, 1, 1, test::params({0xA5}));
  h.exchange(c, 1, p.write, params);
  const auto a = parseAnswer(h.exchange(c, 1, p.read));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.data, p.readBack);
}

// In the refused case, kind 4 is out of range, so the read answers {1, 30, 0} instead of the
// written bytes.
INSTANTIATE_TEST_SUITE_P(
    Blocks, StoredBlock,
    ::testing::Values(
        BlockCase{"season", 25, 26, {3, 5, 3, 10, 4, 2}, {3, 5, 3, 10, 4, 2}},
        BlockCase{"power_slices", 32, 33, {2, 0x10, 0x0E}, {2, 0x10, 0x0E}},
        BlockCase{"power_slice_kind_out_of_range_is_refused", 32, 33, {4, 0x10, 0x0E}, {1, 30, 0}},
        BlockCase{"stop_curve_mask", 39, 40, {0x34, 0x12}, {0x34, 0x12}},
        // byte 0 of the configuration selects what is written; the device keeps its own there
        BlockCase{"configuration", 43, 44, {7, 1, 2, 3, 15, 4, 6, 7, 8}, {0, 1, 2, 3, 15, 4, 6, 7, 8}},
        BlockCase{"configuration_power_period_alone", 43, 44, {4, 1, 2, 3, 15, 4, 6, 7, 8}, {0, 0, 0, 0, 15, 0, 0, 0, 0}},
        BlockCase{"configuration_tariff_count_alone", 43, 44, {8, 1, 2, 3, 15, 4, 6, 7, 8}, {0, 0, 0, 0, 0, 4, 0, 0, 0}},
        BlockCase{"tariff_zones", 27, 28, {2, 0x34, 0x12}, {0, 0, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));

}  // namespace
}  // namespace morvell::sim::test
