/*
 * Checks CheckInput against a table of input kinds and texts, and ParseHexInput for the value it
 * yields. Each table row passes an action that counts its calls: a refused text must call it
 * exactly once, an accepted one never. The rows cover kinds 0, 1, 2 and 4 at their edges, and
 * unknown kinds, which refuse everything.
 */
#include "core/inputcheck.h"

#include <gtest/gtest.h>

namespace morvell {
namespace {

struct InputCase {
  int kind;
  const char* text;
  bool accepted;
};

class InputKinds : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputKinds, RuleOfTheKind) {
  const InputCase c = GetParam();
  int actions = 0;
  EXPECT_EQ(CheckInput(QString::fromUtf8(c.text), c.kind, [&] { ++actions; }), c.accepted)
      << "kind " << c.kind << " text '" << c.text << "'";
  // The action runs only on refusal, so the count must be 1 exactly when the row expects false.
  EXPECT_EQ(actions, c.accepted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputKinds,
    ::testing::Values(
        InputCase{0, "", true}, InputCase{0, "anything at all", true},
        // Kind 1: hexadecimal, 32 bits, not FFFFFFFF.
        InputCase{1, "1a", true}, InputCase{1, "7FFFFFFF", true}, InputCase{1, "0", true},
        InputCase{1, "FFFFFFFE", true}, InputCase{1, "FFFFFFFF", false}, InputCase{1, "ffffffff", false},
        InputCase{1, "100000000", false}, InputCase{1, "1g", false}, InputCase{1, "", false},
        InputCase{1, "-1", false}, InputCase{1, "1A ", false}, InputCase{1, "0000000001", true},
        // Kind 2: digits and points.
        InputCase{2, "", true}, InputCase{2, "1.5", true}, InputCase{2, "..9", true}, InputCase{2, "1,5", false},
        InputCase{2, "-1", false}, InputCase{2, "1e3", false},
        // Kind 4: digits only, 0 .. 4294967295.
        InputCase{4, "0", true}, InputCase{4, "4294967295", true}, InputCase{4, "004294967295", true},
        InputCase{4, "4294967296", false}, InputCase{4, "1.5", false}, InputCase{4, "-1", false},
        InputCase{4, "", false}, InputCase{4, " 1", false}, InputCase{4, "99999999999999999999", false},
        // Unknown kinds refuse.
        InputCase{3, "1", false}, InputCase{5, "1", false}, InputCase{-1, "", false}));

// Without an action a refusal still returns false.
TEST(CheckInput, NoActionGivenStillRefuses) { EXPECT_FALSE(CheckInput(QStringLiteral("x"), kInputUnsigned)); }

TEST(ParseHexInput, ValueOfTheText) {
  uint32_t value = 0;
  ASSERT_TRUE(ParseHexInput(QStringLiteral("1a"), value));
  EXPECT_EQ(value, 0x1Au);
  // Unlike kind 1 in CheckInput, ParseHexInput skips leading blanks, but a text of blanks alone
  // fails.
  ASSERT_TRUE(ParseHexInput(QStringLiteral("  FE"), value));
  EXPECT_EQ(value, 0xFEu);
  EXPECT_FALSE(ParseHexInput(QStringLiteral("   "), value));
}

}  // namespace
}  // namespace morvell
