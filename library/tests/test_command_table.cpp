// The public command table: one row per command of a family, look-ups from C
// and C++ agree, and the sizes the library's own operations read match it.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "io4710.h"

namespace {

using io4710::commands::kTable;

// Each (family, code) pair may appear once. answer is never below IO_ANSWER_VARIES. secretParams
// may use only its low 9 bits, one per parameter byte. preFlags may hold only the four known
// pre-command flags.
TEST(CommandTable, RowsAreUniqueAndWellFormed) {
  std::set<std::pair<uint16_t, uint8_t>> seen;
  for (const TCommandInfo& row : kTable) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(seen.insert({row.family, row.code}).second) << "a second row for the same command";
    EXPECT_GE(row.answer, IO_ANSWER_VARIES);
    EXPECT_EQ(row.secretParams & ~0x1FFu, 0u) << "only 9 parameter bytes";
    EXPECT_EQ(row.preFlags & ~(IO_PRE_WRITE_ENABLE | IO_PRE_FACTORY_UNLOCK | IO_PRE_PASSWORD0 | IO_PRE_PASSWORD1), 0);
  }
}

// cmdGetInfo returns null for an unknown family, a code past one byte (256), or a code that
// belongs to another family. Otherwise the C look-up and commands::find must return the very same
// row pointer.
TEST(CommandTable, LookUps) {
  struct Case {
    int32_t family, code;
    int answer;  // -2: no row
  } cases[] = {
      {IO_FAMILY_TRANSDUCER, IO_CMD_READ_CLOCK, 9},
      {IO_FAMILY_TRANSDUCER, IO_CMD_READ_ARCHIVE, IO_ANSWER_VARIES},
      {IO_FAMILY_RK3743, IO_RK_CMD_3743_FIXED_DATA, 33},
      {IO_FAMILY_RK3743, IO_RK_CMD_GET_DOUT, IO_RK_DATA_SIZE},  // a row every module knows
      {IO_FAMILY_RK3742, IO_RK_CMD_3742_GET_FIXED_DATA, IO_RK3742_FIXED_SIZE},
      {IO_FAMILY_RK3750, IO_RK_CMD_3750_GET_DATA, IO_RK3750_DATA_SIZE},
      {IO_FAMILY_RK3794, IO_RK_CMD_3794_GET_DATA, IO_RK3794_DATA_SIZE},
      {IO_FAMILY_RK3744, IO_RK_CMD_3744_IDENTITY, 9},
      {IO_FAMILY_TRANSDUCER, IO_RK_CMD_3744_IDENTITY, -2},  // not a transducer command
      {IO_FAMILY_RK3751, 250, -2},
      {-1, 8, -2},
      {IO_FAMILY_TRANSDUCER, 256, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.family) + "/" + std::to_string(c.code));
    const TCommandInfo* row = cmdGetInfo(c.family, c.code);
    if (c.answer == -2) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->answer, c.answer);
    EXPECT_EQ(row, io4710::commands::find(static_cast<uint16_t>(c.family), static_cast<uint8_t>(c.code)));
  }
  // answerSize and secretParams are constexpr, so the table can be checked at compile time.
  static_assert(io4710::commands::answerSize(IO_FAMILY_TRANSDUCER, IO_CMD_IDENTIFY) == 10);
  static_assert(io4710::commands::secretParams(IO_CMD_CLEAR_ARCHIVE) == IO_SECRET_BYTES(1, 4));
  // 0 comes back both for a command without secret bytes and for a code outside the table.
  EXPECT_EQ(cmdSecretParams(IO_CMD_READ_DATA), 0);
  EXPECT_EQ(cmdSecretParams(-3), 0);
}

}  // namespace
