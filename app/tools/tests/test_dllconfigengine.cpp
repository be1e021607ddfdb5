// The library configuration window's device actions on a simulated line:
// the single device's new address and the clock, with their messages in order.
#include <QString>

#include "devicelinetest.h"
#include "tools/dllconfigengine.h"

using namespace morvell;

namespace {

// The text given for each failed address step.
const QString kNotSet = QString::fromUtf8("Адрес не установлен");

// A single transducer at address 5 running at 19200, while the fixture's port is at 9600.
class DllConfigEngine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override { return "[transducer]\naddress = 5\nspeed = 19200\n"; }
};

TEST_F(DllConfigEngine, TheSingleDeviceTakesTheAddressAtThePortsSpeed) {
  const TEngineOutcome outcome = TDllConfigEngine(handle_).SetAddress(7);
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.messages.empty());
  uint8_t id[10];
  // An answer to command 8 at address 7 proves that the new address took hold; the port is then
  // expected back at 9600.
  EXPECT_EQ(ipcCmdRun(handle_, 7, 8, nullptr, id, 10, 0, 0), 1);
  EXPECT_EQ(comGetSpeed(handle_), 9600u);
}

TEST_F(DllConfigEngine, TheClockIsSetOnlyAtAnAddressThatAnswers) {
  TSystemTime time{};
  time.wYear = 2031;
  time.wMonth = 3;
  time.wDay = 4;
  time.wHour = 5;
  // The port is moved to the device's 19200 so that address 5 answers.
  comSetSpeed(handle_, 19200);
  EXPECT_TRUE(TDllConfigEngine(handle_).SetClock(5, time).ok);
  TSystemTime read{};
  ASSERT_EQ(ipcGetTimeCurrent(handle_, 5, &read), 1);
  EXPECT_EQ(read.wYear, 2031);
  EXPECT_EQ(read.wDay, 4);
  // Nothing is at address 9, so the clock is not set and a single message says so.
  const TEngineOutcome absent = TDllConfigEngine(handle_).SetClock(9, time);
  EXPECT_FALSE(absent.ok);
  EXPECT_EQ(absent.Texts(), std::vector<QString>{QString::fromUtf8("Датчик с данным адресом не найден")});
}

class DllConfigEngineEmptyLine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override { return "[line 1]\n"; }
};

TEST_F(DllConfigEngineEmptyLine, EveryFailedStepIsTold) {
  const TEngineOutcome outcome = TDllConfigEngine(handle_).SetAddress(7);
  EXPECT_FALSE(outcome.ok);
  // Both failed steps are reported, one text each.
  EXPECT_EQ(outcome.Texts(), (std::vector<QString>{kNotSet, kNotSet}));  // nobody found, nobody renamed
}

}  // namespace
