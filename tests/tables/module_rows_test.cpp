// Which meaning a module code has for a type is said by two tables: the
// simulator's per-kind rows and the library's rows of that type. For the
// RK3743 every code the library names is answered by the simulated module
// with the same answer size and the same pre-commands.
#include <gtest/gtest.h>

#include <io4710/command_table.h>

#include "devices/device_kinds.h"

namespace {

TEST(ModuleRows, Rk3743AgreesWithTheLibrary) {
  const auto device = morvell::sim::makeDevice("rk3743");
  ASSERT_TRUE(device);
  const auto rows = device->rows();
  int checked = 0;
  for (const TCommandInfo& lib : io4710::commands::kTable) {
    if (lib.family != IO_FAMILY_RK3743) continue;
    SCOPED_TRACE(lib.name);
    const morvell::sim::CommandEntry* row = nullptr;
    for (const morvell::sim::CommandEntry* r : rows)
      if (r->code == lib.code) row = r;
    ASSERT_NE(row, nullptr) << int(lib.code);
    if (row->answer != morvell::sim::kAnswerVaries && lib.answer != IO_ANSWER_VARIES) EXPECT_EQ(row->answer, lib.answer);
    EXPECT_EQ(row->needs, lib.preFlags);
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
