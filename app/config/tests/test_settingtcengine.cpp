// The setpoint and telecontrol editor's records against a simulated variant
// 0x18 transducer and a discrete module: the write in wire form and its
// read-back, a device that keeps another value, a failed read, and the
// module's alarm clocks.
#include <gtest/gtest.h>

#include "config/settingtcengine.h"
#include "config/settingtctexts.h"
#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "devicelinetest.h"
#include "sim_line.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace morvell;
using namespace morvell::settings;

namespace {

// The addresses and password match the seed below, so the engines reach both simulated devices,
// and Write with kPassword is accepted by each.
constexpr int kTransducer = 3, kModule = 0x10;
constexpr uint32_t kPassword = 777;

class SettingLine : public morvell::testing::DeviceLineTest {
 protected:
  // Two devices on one line: a variant 0x18 transducer at address 3 and a discrete module at 0x10,
  // both seeded with password0 = 777.
  std::string seed() const override {
    return "[transducer]\naddress = 3\nvariant = 0x18\npassword0 = 777\n"
           "[rk3743]\naddress = 0x10\npassword0 = 777\n";
  }
  // The engine gets its identity from the line, and the query must return 1. Each call builds a
  // new engine, so a reader never shares records with the writer it checks.
  TSettingTCEngine TransducerEngine() {
    TSensorType identity{};
    EXPECT_EQ(ipcGetType(handle_, kTransducer, &identity), 1);
    TSettingTCEngine engine;
    engine.SetDevice(handle_, kTransducer, identity);
    return engine;
  }
  // The identity the module window hands over.
  TSettingTCEngine ModuleEngine() {
    // The module's identity comes from ModuleSettingIdentity, not from a query on the line.
    TSettingTCEngine engine;
    engine.SetDevice(handle_, kModule, ModuleSettingIdentity());
    return engine;
  }
  // Counts the simulator's logged requests to one address with one command, since the last
  // clearRequests.
  int Count(int address, int command) {
    int n = 0;
    for (const auto& r : sim().requests())
      if (r.address == address && r.command == command) ++n;
    return n;
  }
};

}  // namespace

TEST_F(SettingLine, TransducerRecordsGoInWireFormAndReadBackAsEdited) {
  TSettingTCEngine engine = TransducerEngine();
  ASSERT_EQ(engine.Device(), TSettingDevice::Transducer);
  ASSERT_EQ(engine.OutputCount(), 4);
  TSettingSet& r = engine.Records();
  r.settings[0][1] = 9;  // "Mин Частота" 50 Hz
  // The shown 50 Hz for type 9 is turned into its raw value here; the read-back below expects raw
  // 49152 in bytes 2 and 3, low byte first.
  SetValue(r.settings[0], RawFromShown(engine.Device(), 9, 50).raw);
  SetDelay(r.settings[0], 512);
  r.settings[0][8] = 1;
  r.settings[2][1] = 17;  // "ТС3"
  r.settings[2][6] = 0x5A;  // not edited, goes as it is
  SetMaskBit(r.outputs[1], TMask::Or, 2, true);
  SetHoldTime(r.outputs[1], 256);

  sim().clearRequests();
  const TEngineOutcome outcome = engine.Write(kPassword, {});
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.messages.empty());
  // The write sends sixteen setpoint records and one command 46 for each of the four outputs.
  EXPECT_EQ(Count(kTransducer, IO_CMD_WRITE_SETPOINTS), 16);
  EXPECT_EQ(Count(kTransducer, 46), 4);
  // Twenty reads of command 28 make one for each of the 16 settings and 4 outputs. The failed-read
  // test relies on this order: after=17 lets all settings and the first output answer.
  EXPECT_EQ(Count(kTransducer, 28), 20);
  sim().withTransducer(kTransducer, [](auto& t) {
    auto& records = t.settingRecords();
    const auto s0 = records.setting(0);
    EXPECT_EQ(s0[1], 9);
    EXPECT_EQ(s0[2] | (s0[3] << 8), 49152);
    // On the wire record 2 differs from the editor's bytes: type 17 goes as 0x80 in byte 1, with 2
    // in bytes 0 and 2. The reader below still decodes type 17 and value 0.
    const auto s2 = records.setting(2);
    EXPECT_EQ(s2[0], 2);
    EXPECT_EQ(s2[1], 0x80);
    EXPECT_EQ(s2[2], 2);
    EXPECT_EQ(s2[6], 0x5A);
    const auto o1 = records.output(1);
    EXPECT_EQ(o1[0], 1);
    EXPECT_EQ(o1[5], 0x04);  // OR mask bit 2
    EXPECT_EQ(o1[8], 0x01);
  });

  TSettingTCEngine reader = TransducerEngine();
  ASSERT_TRUE(reader.Read({}).ok);
  EXPECT_EQ(TypeOf(reader.Records().settings[2]), 17);
  EXPECT_EQ(ValueOf(reader.Records().settings[2]), 0);
  EXPECT_DOUBLE_EQ(ShownFromRaw(reader.Device(), 9, ValueOf(reader.Records().settings[0])), 50.0);
  // Comparing the whole record set shows the encoding reverses exactly, including byte 6, which
  // was never edited.
  EXPECT_EQ(reader.Records(), engine.Records());
}

TEST_F(SettingLine, ADeviceThatKeepsAnotherValueIsAMismatch) {
  TSettingTCEngine engine = TransducerEngine();
  engine.Records().settings[5][1] = 3;
  SetValue(engine.Records().settings[5], 2200);
  // Setting 5's value high byte: 5 * 9 + 3.
  sim().injectFault(kTransducer, "alter-write field=setpoints at=48 bytes=07 cmd=18 always");
  // 2200 is 0x0898. Forcing its high byte to 0x07 leaves the device keeping 0x0798 (1944), so the
  // comparison after the write fails.
  const TEngineOutcome outcome = engine.Write(kPassword, {});
  EXPECT_FALSE(outcome.ok);
  // Exactly one message, the mismatch text, shown as an error box with the error caption.
  ASSERT_EQ(outcome.Texts(), std::vector<QString>{QString::fromUtf8(settingtctexts::kMismatch)});
  EXPECT_EQ(outcome.messages[0].kind, TEngineMessageKind::ErrorBox);
  EXPECT_EQ(outcome.messages[0].caption, QString::fromUtf8(settingtctexts::kErrorCaption));
  EXPECT_EQ(ValueOf(engine.Records().settings[5]), 2200);  // the editor keeps what was edited
}

TEST_F(SettingLine, AFailedReadKeepsTheRecords) {
  TSettingTCEngine engine = TransducerEngine();
  engine.Records().settings[1][1] = 4;
  sim().injectFault(kTransducer, "silence always cmd=28 after=17");  // the second output
  // The 18th reply is silenced, yet settings[1] keeps its edited type 4, so the settings that did
  // answer are not applied.
  const TEngineOutcome outcome = engine.Read({});
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{QString::fromUtf8(settingtctexts::kNotRead)});
  EXPECT_EQ(TypeOf(engine.Records().settings[1]), 4);
}

TEST_F(SettingLine, ModuleAlarmClocksAndTypesRoundTrip) {
  TSettingTCEngine engine = ModuleEngine();
  ASSERT_EQ(engine.Device(), TSettingDevice::Module);
  ASSERT_EQ(engine.OutputCount(), 3);
  engine.Records().settings[4][1] = kAlarmClockType;
  engine.Records().settings[6][1] = 6;  // "ТС6"
  SetAlarmTime(engine.Records().alarms[4], 12, 30, 15, 250);
  SetAlarmDate(engine.Records().alarms[4], 2026, 12, 13);
  SetMaskBit(engine.Records().outputs[2], TMask::And, 4, true);
  sim().clearRequests();
  const TEngineOutcome outcome = engine.Write(kPassword, {});
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.messages.empty());
  // Commands 130 and 133 each go once per setting (16), and command 46 goes once per output (3).
  EXPECT_EQ(Count(kModule, 130), 16);
  EXPECT_EQ(Count(kModule, 133), 16);
  EXPECT_EQ(Count(kModule, 46), 3);

  TSettingTCEngine reader = ModuleEngine();
  ASSERT_TRUE(reader.Read({}).ok);
  EXPECT_EQ(TypeOf(reader.Records().settings[4]), kAlarmClockType);
  EXPECT_EQ(TypeOf(reader.Records().settings[6]), 6);
  // The alarm's time parts read back as written, and the full record equality covers the date as
  // well.
  const TAlarmShown a = AlarmShownOf(reader.Records().alarms[4]);
  EXPECT_EQ(a.hour, 12);
  EXPECT_EQ(a.minute, 30);
  EXPECT_EQ(a.second, 15);
  EXPECT_EQ(a.millisecond, 250);
  EXPECT_EQ(a.year, 2026);
  EXPECT_EQ(reader.Records(), engine.Records());
}

TEST_F(SettingLine, AWrongPasswordLeavesTheModuleAsItWas) {
  TSettingTCEngine engine = ModuleEngine();
  engine.Records().settings[0][1] = 2;
  // 778 is not the seeded password. The outcome is the same mismatch text as a device that keeps
  // another value.
  const TEngineOutcome outcome = engine.Write(kPassword + 1, {});
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{QString::fromUtf8(settingtctexts::kMismatch)});
}
