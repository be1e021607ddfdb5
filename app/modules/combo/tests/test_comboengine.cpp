// The combo generator against the simulated line: the frames reach the line
// whole with their CRC, a closed channel ends the run.
#include "modules/tests/moduleline.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/combo/combogenerator.h"
#include "modules/combo/combotexts.h"

#include <random>

namespace morvell::moduletest {
namespace {

using ModuleEngines = ModuleLine;

TEST_F(ModuleEngines, ComboFramesReachTheLineWholeWithTheirCrc) {
  std::mt19937 random(7);
  int sent = 0;
  TComboHooks hooks;
  hooks.random = [&] { return static_cast<uint32_t>(random()); };
  hooks.sleep = [&](int) { return sent < 5; };
  hooks.sent = [&](const modules::TComboFrame&) { ++sent; };
  std::vector<modules::TComboFrame> frames;
  hooks.sent = [&](const modules::TComboFrame& f) {
    ++sent;
    frames.push_back(f);
  };
  const int count = RunComboGenerator(handle_, {0, 0x10, true}, hooks);
  EXPECT_EQ(count, 5);
  // The line takes a request only with a correct CRC: every frame is logged.
  ASSERT_TRUE(sim().waitForRequests(5));
  const auto logged = sim().requests();
  ASSERT_EQ(logged.size(), 5u);
  for (size_t i = 0; i < logged.size(); ++i) {
    EXPECT_EQ(logged[i].address, frames[i][4] | (frames[i][5] << 8));
    EXPECT_EQ(logged[i].command, frames[i][6]);
  }
}

TEST_F(ModuleEngines, ComboGeneratorEndsOnAClosedChannel) {
  const int32_t closed = handle_;
  comCloseDevice(handle_);
  handle_ = IO4710_NO_CHANNEL;
  TComboHooks hooks;
  hooks.random = [] { return 0u; };
  hooks.sleep = [](int) { return true; };
  EXPECT_EQ(RunComboGenerator(closed, {0, 1, false}, hooks), 0);
}

}  // namespace
}  // namespace morvell::moduletest
