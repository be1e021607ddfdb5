// Module production's rules: the clock correction words by software
// version (rounded half up, refused outside a word), the type write and
// clock correction blocks, and the default configurations.
#include "buildrkrules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvell::buildrk {
namespace {

constexpr uint32_t kUnlock = 0x4D6F7276;

struct ClockCase {
  double active, passive;
  int version;
  std::optional<std::pair<int, int>> words;
};

TEST(BuildRkRules, ClockCorrectionWords) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ClockCase cases[] = {
      {0, 0, 245, {{32768, 32768}}},
      {0, 0, 246, {{0, 0}}},
      {3051, 0, 245, {{32868, 32768}}},
      {15.255, 106.785, 245, {{32769, 32772}}},  // 32768.5 and 32771.5: half up
      {-15, 0, 245, {{32768, 32768}}},            // 32767.508 rounds up
      {60, 5, 246, {{0, 0}}},                     // b = 1: 0.49 rounds down; the passive word is 0
      {3051 * 400.0, 0, 245, std::nullopt},       // above 65535
      {-3051 * 400.0, 0, 245, std::nullopt},      // below 0
      {-60000000, 0, 246, std::nullopt},          // b = -1 000 000: not finite
      {nan, 0, 245, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.active << " " << c.passive << " v" << c.version);
    const auto words = ClockCorrectionWords(c.active, c.passive, c.version);
    ASSERT_EQ(words.has_value(), c.words.has_value());
    if (!words) continue;
    EXPECT_EQ(words->active, c.words->first);
    EXPECT_EQ(words->passive, c.words->second);
  }
}

TEST(BuildRkRules, TypeWriteBlockCarriesVersionSerialAndUnlockWord) {
  const auto block = TypeWriteBlock(3, 0x012345, kUnlock);
  ASSERT_TRUE(block);
  EXPECT_EQ(*block, (std::array<uint8_t, 9>{0xA0, 0x03, 0x45, 0x23, 0x01, 0x76, 0x72, 0x6F, 0x4D}));
  EXPECT_FALSE(TypeWriteBlock(256, 1, kUnlock));
  EXPECT_FALSE(TypeWriteBlock(-1, 1, kUnlock));
  EXPECT_FALSE(TypeWriteBlock(1, 0x1000000, kUnlock));
  EXPECT_TRUE(TypeWriteBlock(255, 0xFFFFFF, kUnlock));
}

TEST(BuildRkRules, ClockCorrectionBlock) {
  EXPECT_EQ(ClockCorrectionBlock({32868, 32768}, kUnlock),
            (std::array<uint8_t, 9>{0x64, 0x80, 0x00, 0x80, 0xA0, 0x76, 0x72, 0x6F, 0x4D}));
}

TEST(BuildRkRules, EveryTypeWithASequenceHasItsDefaults) {
  for (const TItem& item : Items()) {
    const bool written = item.sequence != TSequence::None && item.sequence != TSequence::Temperature &&
                         item.sequence != TSequence::AnalogInput;
    const TDefaultConfig* row = DefaultConfig(item.type);
    ASSERT_EQ(row != nullptr, written) << std::hex << item.type;
    if (row) {
      EXPECT_LE(row->compared, static_cast<int>(row->block.size()));
      EXPECT_NE(row->text, nullptr);
    }
  }
  // The RK3742's eight analysis times are compared; the RK3743 compares six.
  EXPECT_EQ(DefaultConfig(0x3742)->block, (std::vector<uint8_t>{20, 20, 20, 20, 20, 20, 20, 20, 0}));
  EXPECT_EQ(DefaultConfig(0x3742)->compared, 8);
  EXPECT_EQ(DefaultConfig(0x3743)->compared, 6);
}

}  // namespace
}  // namespace morvell::buildrk
