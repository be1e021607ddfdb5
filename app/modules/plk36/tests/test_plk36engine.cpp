// The PLK36 engine against the simulated line: the count and the direction
// written, read back and reported apart.
#include "modules/tests/moduleline.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/plk36/plk36engine.h"
#include "modules/plk36/plk36texts.h"

namespace morvell::moduletest {
namespace {

using ModuleEngines = ModuleLine;

// The simulator starts with 17 positions. Then a good write records one 500 ms pause, an altered
// stored field makes both compared values differ, and an injected silence makes the next setup
// read fail with the read-failed message.
TEST_F(ModuleEngines, Plk36WriteReportsCountAndDirectionApart) {
  TPlk36Engine engine(handle_, kRk3760);
  TPositionSetup setup;
  ASSERT_TRUE(engine.ReadSetup(setup).ok);
  EXPECT_EQ(setup.count, 17);
  RecordedSteps recorded;
  EXPECT_TRUE(engine.WriteSetup({12, 1}, recorded.steps()).ok);
  EXPECT_EQ(recorded.pauses, std::vector<int>{500});
  // The fault stores bytes 05,00 where {20,1} is written, so both the count and the direction
  // differ from what was written.
  sim().injectFault(kRk3760, "alter-write field=positions at=0 bytes=05,00");
  const QString differs = TextWriteCheckFailed(Utf8(moduletexts::kPlkCheckText));
  EXPECT_EQ(Texts(engine.WriteSetup({20, 1}, recorded.steps())), (QStringList{differs, differs}));
  sim().injectFault(kRk3760, "silence once cmd=101");
  EXPECT_EQ(Texts(engine.ReadSetup(setup)), QStringList{TextReadFailed(Utf8(moduletexts::kPlkCheckText))});
}

}  // namespace
}  // namespace morvell::moduletest
