// The RK3741 engine against the simulated line: outputs set through the mask
// operation, the configuration written and read back.
#include "modules/tests/moduleline.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/rk3741/rk3741engine.h"
#include "modules/rk3741/rk3741texts.h"

namespace morvell::moduletest {
namespace {

using ModuleEngines = ModuleLine;

// The cases run in order on the same outputs: SET 0x0F gives 0x0F, OR 0x30 gives 0x3F, XOR 0x01
// gives 0x3E, AND 0x0E gives 0x0E, and NOT 0xF0 gives its complement 0x0F.
TEST_F(ModuleEngines, Rk3741OutputsByMaskAndConfigurationReadBack) {
  TRk3741Engine engine(handle_, kRk3741);
  std::optional<TDOutAnswer> read;
  struct Case {
    int operation;
    uint8_t value;
    uint8_t outputs;
  } cases[] = {{IO_DOUT_SET, 0x0F, 0x0F}, {IO_DOUT_OR, 0x30, 0x3F}, {IO_DOUT_XOR, 0x01, 0x3E},
               {IO_DOUT_AND, 0x0E, 0x0E}, {IO_DOUT_NOT, 0xF0, 0x0F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    EXPECT_TRUE(engine.SetOutputs(c.operation, c.value, true, read).ok);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)[0], c.outputs);
  }

  TDOutConfig config{};
  TDOutHold hold{};
  ASSERT_TRUE(engine.ReadConfig(config, hold).ok);
  EXPECT_EQ(hold[7], 8);
  config[0] = 1;
  config[1] = 7;
  hold[0] = 50;
  RecordedSteps recorded;
  EXPECT_TRUE(engine.WriteConfig(config, hold, recorded.steps()).ok);
  // One 200 ms pause after each of the two writes.
  EXPECT_EQ(recorded.pauses, (std::vector<int>{200, 200}));
  // The stored hold times differ from those written, so only the read-back comparison fails.
  sim().injectFault(kRk3741, "alter-write field=hold_times at=0 bytes=33");
  EXPECT_EQ(Texts(engine.WriteConfig(config, hold, recorded.steps())),
            QStringList{TextWriteCheckFailed(Utf8(moduletexts::k3741CfgCaption))});
  // The silenced request fails the configuration read, which ReadConfig reports before it reads
  // the hold times.
  sim().injectFault(kRk3741, "silence once cmd=83");
  EXPECT_EQ(Texts(engine.ReadConfig(config, hold)), QStringList{Utf8(moduletexts::k3741CfgReadFailed)});
}

}  // namespace
}  // namespace morvell::moduletest
