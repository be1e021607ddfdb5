// The RK3747 engine against the simulated line: the output code and its
// refusal, the configuration written and compared with the module.
#include "modules/tests/moduleline.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/rk3747/rk3747engine.h"
#include "modules/rk3747/rk3747texts.h"

namespace morvell::moduletest {
namespace {

using ModuleEngines = ModuleLine;

// In mode 0, the value 5000 becomes code 32767 in the command 113 parameters, and the data read
// reports that code as its level. 15000 is above full scale, so it fails and sends nothing.
TEST_F(ModuleEngines, Rk3747OutputCodeAndRefusal) {
  TRk3747Engine engine(handle_, kRk3747);
  EXPECT_TRUE(engine.SetOutput(5000, 0).ok);
  ASSERT_TRUE(sim().waitForRequests(1));
  auto requests = Requests(kRk3747);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().command, 113);
  // The code is little-endian in parameter bytes 0 and 1.
  EXPECT_EQ(requests.back().params[0] | (requests.back().params[1] << 8), 32767);
  const auto data = engine.ReadData();
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ((*data)[0] | ((*data)[1] << 8), 32767);

  sim().clearRequests();
  EXPECT_FALSE(engine.SetOutput(15000, 0).ok);  // above 10 V: refused, not wrapped
  EXPECT_TRUE(Requests(kRk3747).empty());
}

// Writing {300, 400, 2} succeeds, kept holds the read-back, and the pauses come in the order 200
// then 100.
TEST_F(ModuleEngines, Rk3747ConfigurationWriteIsComparedWithTheModule) {
  TRk3747Engine engine(handle_, kRk3747);
  RecordedSteps recorded;
  std::optional<TDacConfig> kept;
  const TDacConfig block = DacBlockOf({300, 400, 2});
  EXPECT_TRUE(engine.WriteConfig(block, kept, recorded.steps()).ok);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(DacSettingsOf(*kept).fall, 400);
  EXPECT_EQ(recorded.pauses, (std::vector<int>{200, 100}));

  // The write is altered at byte 4 to 03, so the module keeps mode 3 instead of 0. The result is
  // the check-failed text, and kept shows mode 3.
  sim().injectFault(kRk3747, "alter-write field=config at=4 bytes=03");
  const TEngineOutcome outcome = engine.WriteConfig(DacBlockOf({1, 1, 0}), kept, recorded.steps());
  EXPECT_EQ(Texts(outcome), QStringList{TextWriteCheckFailed(Utf8(moduletexts::k3747CheckText))});
  EXPECT_EQ(DacSettingsOf(*kept).mode, 3);
}

}  // namespace
}  // namespace morvell::moduletest
