// The module windows' shared sequences against the simulated line: the type
// check with the identity strip, and the status reset by type.
#include "moduleline.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduleidentity.h"
#include "modules/moduletexts.h"

namespace morvell::moduletest {
namespace {

using ModuleEngines = ModuleLine;

// The mid-generation RK3742 in the seed has software 241, serial 4242 and hardware 3. Its strip
// shows the version as hardware.software, and a passing check adds no messages.
TEST_F(ModuleEngines, TypeCheckFillsTheStripOrNamesTheFailure) {
  const TModuleCheck ok = CheckModuleType(handle_, kRk3742Mid, IO_RK3742);
  ASSERT_TRUE(ok.ok());
  const auto strip = IdentityStripTexts(ok.identity);
  EXPECT_EQ(strip[0], "RK");
  EXPECT_EQ(strip[1], "3742");
  EXPECT_EQ(strip[2], "3.241");
  EXPECT_EQ(strip[3], "4242");
  EXPECT_TRUE(CheckOutcome(ok, kRk3742Mid, IO_RK3742).messages.empty());

  // The wrong-model result still reports the type that was found, and the outcome text names both
  // the expected and the found type.
  const TModuleCheck wrong = CheckModuleType(handle_, kRk3741, IO_RK3742);
  EXPECT_EQ(wrong.result, TModuleCheck::TResult::WrongModel);
  EXPECT_EQ(wrong.found, IO_RK3741);
  EXPECT_EQ(Texts(CheckOutcome(wrong, kRk3741, IO_RK3742)), QStringList{TextWrongModel(kRk3741, IO_RK3741, IO_RK3742)});

  // An address with no module behind it gives NoAnswer and only the no-answer text.
  const TModuleCheck none = CheckModuleType(handle_, kSilent, IO_RK3742);
  EXPECT_EQ(none.result, TModuleCheck::TResult::NoAnswer);
  EXPECT_EQ(Texts(CheckOutcome(none, kSilent, IO_RK3742)), QStringList{TextNoAnswer(kSilent)});
}

// The module's status is set to 0x41 through the simulator and must read 0 after the reset. The
// reset sent to the RK3751 address must give only the no-answer text.
TEST_F(ModuleEngines, StatusResetByType) {
  sim().withModule(kRk3747, [](auto& m) { m.setStatus(0x41); });
  EXPECT_TRUE(ResetModuleStatus(handle_, kRk3747, IO_RK3747).ok);
  uint8_t status = 0xFF;
  sim().withModule(kRk3747, [&](auto& m) { status = m.status(); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Texts(ResetModuleStatus(handle_, kRk3751, IO_RK3751)), QStringList{TextNoAnswer(kRk3751)});
}

}  // namespace
}  // namespace morvell::moduletest
