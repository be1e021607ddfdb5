// The fault curves of a transducer through the raw line: the buffer count of
// command 34, the blocks of command 35 counted back from the end of a buffer,
// the state bits of command 37 and the resume of command 36.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/transducer/fault_curve.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

using transducer::kCurveBlockSamples;

int16_t wordAt(const Bytes& b, size_t offset) { return static_cast<int16_t>(b[offset] | (b[offset + 1] << 8)); }

std::array<uint8_t, kParamCount> curveRequest(uint16_t blocksLeft, uint8_t first, uint8_t buffer) {
  return test::params({static_cast<uint8_t>(blocksLeft & 0xFF), static_cast<uint8_t>(blocksLeft >> 8), first, buffer});
}

struct BlocksCase {
  int buffers;
  int blocksPerBuffer;
};

class CurveBuffers : public ::testing::TestWithParam<BlocksCase> {};

TEST_P(CurveBuffers, StoreIsSharedByTheBuffers) {
  const auto p = GetParam();
  Harness h("[transducer]\naddress = 1\ncurve_buffers = " + std::to_string(p.buffers) + "\n");
  auto c = h.client();
  const auto settings = parseAnswer(h.exchange(c, 1, 34));
  ASSERT_TRUE(settings.valid);
  ASSERT_EQ(settings.data.size(), 10u);
  EXPECT_EQ(settings.data[0], p.buffers);
  const uint8_t last = static_cast<uint8_t>(std::max(p.buffers, 1) - 1);
  // The first block of the last buffer is there; one more block back is not.
  EXPECT_TRUE(parseAnswer(h.exchange(c, 1, 35, curveRequest(p.blocksPerBuffer, 0, last))).valid);
  EXPECT_EQ(h.exchange(c, 1, 35, curveRequest(p.blocksPerBuffer + 1, 0, last)).size(), 0u);
  EXPECT_EQ(h.exchange(c, 1, 35, curveRequest(1, 0, static_cast<uint8_t>(last + 1))).size(), 0u);
  EXPECT_EQ(h.exchange(c, 1, 35, curveRequest(0, 0, 0)).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Counts, CurveBuffers,
                         ::testing::Values(BlocksCase{0, 2184}, BlocksCase{1, 2184}, BlocksCase{3, 728},
                                           BlocksCase{8, 273}));

TEST(FaultCurve, LastBlocksOfABufferCarryTheFaultAndItsMarker) {
  // 40 records after the fault: the fault lies 40 samples before the end,
  // which the last two blocks of the buffer hold.
  Harness h("[transducer]\naddress = 1\nvariant = 0x17\ninput = 5\nload = 0.5\ncurve_buffers = 2\ncurve_after_fault = 40\n");
  auto c = h.client();
  const auto before = parseAnswer(h.exchange(c, 1, 35, curveRequest(3, 1, 1)));
  const auto fault = parseAnswer(h.exchange(c, 1, 35, curveRequest(2, 0, 1)));
  ASSERT_TRUE(before.valid && fault.valid);
  ASSERT_EQ(fault.data.size(), 240u);
  for (int i = 0; i < kCurveBlockSamples; ++i) {
    const uint16_t plain = static_cast<uint16_t>(wordAt(before.data, i * 12));
    EXPECT_EQ((plain >> 14) & 1, (plain >> 15) & 1) << "sample " << i;
  }
  const uint16_t marked = static_cast<uint16_t>(wordAt(fault.data, 0));
  EXPECT_NE((marked >> 14) & 1, (marked >> 15) & 1);
  // Nominal voltage peaks at 512 / 1.22 counts, half the nominal current at
  // 8192; phase A's current grows past the fault, phases B and C keep theirs.
  int voltagePeak = 0, currentBefore = 0, currentAfter = 0, currentB = 0;
  for (int i = 0; i < kCurveBlockSamples; ++i) {
    voltagePeak = std::max<int>(voltagePeak, std::abs(wordAt(before.data, i * 12 + 4)));
    currentBefore = std::max<int>(currentBefore, std::abs(wordAt(before.data, i * 12 + 2)));
    currentAfter = std::max<int>(currentAfter, std::abs(wordAt(fault.data, i * 12 + 2)));
    currentB = std::max<int>(currentB, std::abs(wordAt(fault.data, i * 12 + 6)));
  }
  EXPECT_NEAR(voltagePeak, 512 / 1.22, 15);
  EXPECT_NEAR(currentBefore, 8192, 300);
  EXPECT_NEAR(currentB, 8192, 300);
  EXPECT_GT(currentAfter, currentBefore * 3 / 2);
}

// Command 45 writes what command 34 answers: the buffer count and the
// records kept after the fault; a count above eight buffers changes nothing.
TEST(FaultCurve, SettingsWrittenAreReadBack) {
  constexpr uint8_t kWriteEnable = 1, kWriteCurveSettings = 45, kReadCurveSettings = 34;
  Harness h("[transducer]\naddress = 1\nvariant = 0x18\n");
  auto c = h.client();
  const struct {
    Bytes written;
    Bytes read;
  } cases[] = {
      {{4, 0x10, 0x27}, {4, 0x10, 0x27}},  // four buffers, 10000 records after the fault
      {{9, 0x01, 0x00}, {4, 0x10, 0x27}},  // refused
      {{8, 0x20, 0x00}, {8, 0x20, 0x00}},
  };
  for (const auto& w : cases) {
    h.exchange(c, 1, kWriteEnable, params({0xA5}));
    h.exchange(c, 1, kWriteCurveSettings, params({w.written[0], w.written[1], w.written[2]}));
    const auto settings = parseAnswer(h.exchange(c, 1, kReadCurveSettings));
    ASSERT_TRUE(settings.valid);
    EXPECT_EQ(Bytes(settings.data.begin(), settings.data.begin() + 3), w.read);
  }
  // The buffers are then as many as written.
  EXPECT_TRUE(parseAnswer(h.exchange(c, 1, 35, curveRequest(273, 0, 7))).valid);
}

TEST(FaultCurve, StateBitsAndResume) {
  Harness h("[transducer]\naddress = 1\nsensor_state = 00 C0 02 05 00\n");
  auto c = h.client();
  const auto state = parseAnswer(h.exchange(c, 1, 37));
  ASSERT_TRUE(state.valid);
  EXPECT_EQ(state.data, (Bytes{0x00, 0xC0, 0x02, 0x05, 0x00}));
  h.exchange(c, 1, 36);
  const auto resumed = parseAnswer(h.exchange(c, 1, 37));
  ASSERT_TRUE(resumed.valid);
  // Recording runs again; the busy bit and the stopped buffers stay.
  EXPECT_EQ(resumed.data, (Bytes{0x00, 0x40, 0x02, 0x05, 0x00}));
}

}  // namespace
}  // namespace morvell::sim::test
