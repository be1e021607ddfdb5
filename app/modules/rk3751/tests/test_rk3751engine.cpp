// The RK3751 engine against the simulated line: the blink mode taken only
// when the module confirms it.
#include "modules/tests/moduleline.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/rk3751/rk3751engine.h"
#include "modules/rk3751/rk3751texts.h"

namespace morvell::moduletest {
namespace {

using ModuleEngines = ModuleLine;

TEST_F(ModuleEngines, Rk3751BlinkIsTakenOnlyWhenTheModuleConfirms) {
  TRk3751Engine engine(handle_, kRk3751);
  bool blinking = false;
  EXPECT_TRUE(engine.SetBlink(true, blinking).ok);
  EXPECT_TRUE(blinking);
  sim().injectFault(kRk3751, "ignore-writes once cmd=131");
  EXPECT_EQ(Texts(engine.SetBlink(false, blinking)), QStringList{Utf8(moduletexts::k3751BlinkFailed)});
  EXPECT_TRUE(blinking);

  engine.SetBrightness(0x107, blinking);  // the low 8 bits; the blink state kept
  const auto config = engine.ReadConfig();
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ((*config)[0], 7);
  EXPECT_EQ((*config)[1], 1);

  const TClockLines lines = ClockLinesOf(QTime(9, 5, 7));
  EXPECT_EQ(lines.upper, "09.05");
  EXPECT_EQ(lines.lower, " 07");
  engine.ShowLines(lines.upper, QStringLiteral("ABCDEFGHIJ"));
  std::string shown;
  sim().withModule(kRk3751, [&](auto& m) { shown = m.show().front(); });
  EXPECT_NE(shown.find("[09.05]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[ABCDEFGH]"), std::string::npos) << shown;
}

}  // namespace
}  // namespace morvell::moduletest
