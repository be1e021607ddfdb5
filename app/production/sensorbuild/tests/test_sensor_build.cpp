// The adjustment workplace's device sequences on the simulated line: the
// delivery passwords by model, the start coefficients (an adjusted block
// kept in a file first), the setpoints zeroed, the stand server's echo and
// release, and a pass whose write the device ignores.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/fixedpause.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "devicelinetest.h"
#include "production/workplace/buildtexts.h"
#include "production/workplace/standclient.h"
#include "production/coefficienteditor/coefficientdevice.h"
#include "production/coefficienteditor/coefficientfile.h"
#include "production/coefficients/coefficienttexts.h"
#include "production/coefficients/startcoefficients.h"
#include "production/libraryfirmware.h"
#include "production/sensorbuild/sensorbuildpass.h"
#include "production/sensorbuild/sensorbuildsteps.h"
#include "stand/stand_server.h"

namespace morvell {
namespace {

using testing::DeviceLineTest;

// Each test runs on the simulated line with the working folder switched to the fixture's temporary
// folder, so saved coefficient files and the adjustment log land there; TearDown restores the
// previous folder.
class SensorBuildSteps : public DeviceLineTest {
 protected:
  void SetUp() override {
    DeviceLineTest::SetUp();
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());  // the saved blocks and the adjustment log go in the working folder
  }
  void TearDown() override {
    QDir::setCurrent(previous_);
    DeviceLineTest::TearDown();
  }
  // Three transducers cover the model groups: address 1 is variant 0x18, address 2 variant 0x17
  // with serial 4242 and a seeded setpoint block, address 3 model 0x0517; the two firmware entries
  // give delivery passwords A and B.
  std::string seed() const override {
    return std::string("[firmware]\ndelivery_password_a = 0x11112222\ndelivery_password_b = 0x33334444\n"
           "[transducer]\naddress = 1\nvariant = 0x18\ninput = 3\ndelivery = on\n"
           "settings = 00 01 02 03 04 05 06 07 08\ntelecontrol_records = 00 11 22 33 44 55 66 77 88\n"
           "[transducer]\naddress = 2\nvariant = 0x17\nversion = 9\ninput = 3\ndelivery = on\nserial = 4242\n") +
           "setpoints = " + std::string(46 * 2, '7') + "\n"
           "[transducer]\naddress = 3\nmodel = 0x0517\nvariant = 0x21\ndelivery = on\n";
  }
  // Each call builds steps on the test's channel with a default-constructed engine context.
  TSensorBuildSteps Steps() { return TSensorBuildSteps(handle_, {}); }

  QString previous_;
  TRecordedPauses pauses_;
};

TEST_F(SensorBuildSteps, DeliveryPasswordByModelIsReplacedByZero) {
  struct {
    int address;
    uint32_t delivered;
  } const rows[] = {{1, 0x11112222}, {2, 0x33334444}, {3, 0x11112222}};
  for (const auto& r : rows) {
    const TSensorType identity = Identity(r.address);
    EXPECT_EQ(DeliveryPassword(identity), r.delivered) << r.address;
    auto passwords = [&] {
      std::pair<uint32_t, uint32_t> p;
      sim().withTransducer(r.address, [&](auto& t) { p = {t.password(0), t.password(1)}; });
      return p;
    };
    EXPECT_EQ(passwords(), std::make_pair(r.delivered, r.delivered)) << r.address;
    EXPECT_TRUE(Steps().Passwords(r.address, identity).ok) << r.address;
    EXPECT_EQ(passwords(), std::make_pair(0u, 0u)) << r.address;
  }
}

TEST_F(SensorBuildSteps, AnAdjustedBlockIsKeptInAFileBeforeTheStartBlockReplacesIt) {
  TSensorType identity = Identity(2);
  TCoefficientBlock adjusted{};
  adjusted.fill(0x21);
  // The device first holds a verified block of 0x21 bytes, so the start step has an adjusted block
  // to save.
  ASSERT_EQ(WriteAndVerifyCoefficients(handle_, 2, adjusted), std::nullopt);

  TCoefficientBlock fresh{}, restore{};
  const auto outcome = Steps().StartCoefficients(2, fresh, restore, identity);
  ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
  TCoefficientBlock start{};
  MakeStartCoefficients(identity, start);
  EXPECT_EQ(fresh, start);
  EXPECT_EQ(restore, start);
  // The file is found by the seeded serial 4242 whatever time its name carries, and its name must
  // appear in the adjustment log.
  const QStringList saved = QDir::current().entryList({QStringLiteral("K_4242_*.s")});
  ASSERT_EQ(saved.size(), 1);
  TCoefficientBlock kept{};
  EXPECT_EQ(ReadCoefficientFile(saved[0], kept), 35);
  EXPECT_EQ(kept, adjusted);
  QFile log(Utf8(coefficienttexts::kAdjustLog));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(saved[0]));

  // The start block itself (and a zero block) is not saved again.
  ASSERT_TRUE(Steps().StartCoefficients(2, fresh, restore, identity).ok);
  EXPECT_EQ(QDir::current().entryList({QStringLiteral("K_*.s")}).size(), 1);
}

TEST_F(SensorBuildSteps, SetpointsZeroedAtTheRequestPauseWhichComesBack) {
  // Reading the request pause before and after proves the guard in Setpoints puts it back.
  int32_t before = 0;
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &before);
  // The three addresses cover both routes: 1 and 3 write records, 2 writes the classic block.
  for (int address : {1, 2, 3}) {
    ASSERT_TRUE(Steps().Passwords(address, Identity(address)).ok);  // the records are written with password 0
    const auto outcome = Steps().Setpoints(address, Identity(address));
    EXPECT_TRUE(outcome.ok) << address << " " << outcome.message.toStdString();
  }
  int32_t after = -1;
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &after);
  EXPECT_EQ(after, before);
  uint8_t block[IO_SETPOINT_BLOCK_SIZE];
  ASSERT_EQ(ipcGetStatus(handle_, 2, xStatusTypeFromSensorModel(0x17), block), 1);
  EXPECT_TRUE(std::all_of(std::begin(block), std::end(block), [](uint8_t b) { return b == 0; }));
  // 8 for the 0x18, 3 for model 517, and 0 for the 0x17, which took the block route.
  EXPECT_EQ(ZeroedTelecontrolRecords(Identity(1)), 8);
  EXPECT_EQ(ZeroedTelecontrolRecords(Identity(3)), 3);
  EXPECT_EQ(ZeroedTelecontrolRecords(Identity(2)), 0);
}

class StandServerExchange : public DeviceLineTest {};

TEST_F(StandServerExchange, EchoSetsTheStandAndTheReleaseSwitchesTheCurrentOff) {
  // The server serves the simulator's stand under the name the client connects to.
  sim::StandServer server(sim().simulator().stand(), "MorvellTestStand1");
  {
    TStandClient client;
    EXPECT_FALSE(TStandClient::ValidName("../x"));
    ASSERT_TRUE(client.Connect("MorvellTestStand1"));
    ASSERT_TRUE(client.Exchange(StandRequestFor(2.5)));
    EXPECT_DOUBLE_EQ(sim().simulator().stand().state().phases[1].current, 2.5);
    EXPECT_DOUBLE_EQ(sim().simulator().stand().state().phases[2].angle, 60);
    EXPECT_EQ(server.lastStopFlag(), 0);

    // ChangedDouble and Silent must each make an exchange fail, the second within a 200 ms bound;
    // clearing the fault leaves the release on destruction to work normally.
    server.setFault(sim::StandServerFault::ChangedDouble);
    EXPECT_FALSE(client.Exchange(StandRequestFor(2.5)));
    server.setFault(sim::StandServerFault::Silent);
    EXPECT_FALSE(client.Exchange(StandRequestFor(2.5), 200));
    server.setFault(sim::StandServerFault::None);
  }  // released on destruction
  // The release may reach the server after the client is gone, so the flag is polled up to 100
  // times 10 ms before it is checked.
  for (int i = 0; i < 100 && server.lastStopFlag() != 1; ++i) FixedPause(10);
  EXPECT_EQ(server.lastStopFlag(), 1);
  EXPECT_DOUBLE_EQ(sim().simulator().stand().state().phases[0].current, 0);

  TStandClient nobody;
  // A name with no server must fail within the 50 ms given.
  EXPECT_FALSE(nobody.Connect("MorvellNoSuchStand", 50));
}

class SensorBuildPass : public DeviceLineTest {
 protected:
  void SetUp() override {
    DeviceLineTest::SetUp();
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    // These settings point the energy monitor at the simulator's port 2 and enable the KV and 3.3
    // reference options the seed's energomonitor uses.
    settings::EnableKVForTest.Write(1);
    settings::EnergyMonitorPort.Write(sim().comPort(2));
    settings::EnergyMonitorPortSpeed.Write(4);
    settings::AllowKV33Reference.Write(1);
  }
  void TearDown() override {
    QDir::setCurrent(previous_);
    DeviceLineTest::TearDown();
  }
  std::string seed() const override {
    // The stand gives 57.7 V and 5 A at 60°, and transducer 1 is a 0x17 version 9 with a gain
    // error per phase, so a pass has something to correct.
    return "[stand]\nU = 57.7\nI = 5\nangle = 60\nf = 50\n"
           "[transducer]\naddress = 1\nvariant = 0x17\nversion = 9\ninput = 3\nstand = on\n"
           "gain_error = 3,-2,1.5\nmoving = off\n"
           "[energomonitor]\nline = 2\nflavour = 3.3\nspeed = 115200\n";
  }
  QString previous_;
};

TEST_F(SensorBuildPass, AnIgnoredWriteLeavesTheNewBlockAsTheDeviceHoldsItAndAStoppedPassWritesNothing) {
  const TSensorType identity = Identity(1);
  TCoefficientBlock start{};
  MakeStartCoefficients(identity, start);
  {
    TRecordedPauses pauses;
    // The device holds exactly the start block the pass is given.
    ASSERT_EQ(WriteAndVerifyCoefficients(handle_, 1, start), std::nullopt);
  }
  std::atomic<bool> stop{false};
  const TPassSettings settings = StoredPassSettings(3, 10);
  // With every write ignored the pass computes a new block that never lands, so the result must
  // carry the block read back, equal to the start block, with at least one message.
  sim().injectFault(1, "ignore-writes always");
  TBuildPassResult result = RunBuildPass(handle_, 1, identity, settings, TBuildPassKind::Range1, 5, start, stop, {});
  ASSERT_TRUE(result.startTestPassed);
  EXPECT_FALSE(result.ok);
  ASSERT_TRUE(result.block);
  EXPECT_EQ(*result.block, start);  // what the device holds, not what was computed
  EXPECT_FALSE(result.messages.isEmpty());
  sim().clearFaults(1);

  // With stop already set, the stopped pass is checked through the command codes the device
  // received since clearRequests: none may fall in 14 to 17.
  stop = true;
  sim().clearRequests();
  result = RunBuildPass(handle_, 1, identity, settings, TBuildPassKind::Range1, 5, start, stop, {});
  EXPECT_FALSE(result.ok);
  for (int code : Commands(1)) EXPECT_TRUE(code < 14 || code > 17) << code;
}

}  // namespace
}  // namespace morvell
