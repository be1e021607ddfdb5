// The classic setpoint block against simulated transducers of block types 1
// and 3: values and their codes, the write in parts with its read-back, a
// wrong password, a failed read that must not cost the delays, and the
// response delay codes.
#include <gtest/gtest.h>

#include "config/setpointengine.h"
#include "config/setpointtexts.h"
#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "devicelinetest.h"
#include "librarypauses.h"
#include "sim_line.h"

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace morvell;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kType1 = 1, kType3 = 2;
constexpr uint32_t kPassword = 4321;

struct Pauses {
  std::vector<int> taken;
  TEngineContext steps() {
    TEngineContext s;
    s.sleep = [this](int ms) {
      taken.push_back(ms);
      return true;
    };
    return s;
  }
};

class SetpointLine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override {
    return "[transducer]\naddress = 1\nvariant = 0x03\npassword0 = 4321\n"
           "[transducer]\naddress = 2\nvariant = 0x17\nversion = 9\npassword0 = 4321\n"
           "setpoints = E8 03 98 08 30 07 10 27 20 4E 00 00 00 00 00 00 00 00 "
           "81 05 0A 02 00 14 00 00 00 00 00 00 "
           "08 10 18 20 28 AA BB CC DD EE 01 02 03 04 05 06\n";
  }
  TSetpointEngine Engine(int address) {
    TSensorType identity{};
    EXPECT_EQ(ipcGetType(handle_, address, &identity), 1);
    TSetpointEngine engine;
    engine.SetDevice(handle_, address, identity);
    return engine;
  }
  int Writes(int address) {
    int n = 0;
    for (const auto& r : sim().requests())
      if (r.address == address && r.command == IO_CMD_WRITE_SETPOINTS) ++n;
    return n;
  }
  Bytes DeviceBlock(int address) {
    Bytes b;
    sim().withTransducer(address, [&](auto& t) { b = t.setpoints(); });
    return b;
  }
  // How many of the library's pauses were the 1.2 s one that follows each part.
  int PartPauses() const {
    const auto taken = pauses_.Taken();
    return static_cast<int>(std::count(taken.begin(), taken.end(), 1200));
  }

  morvell::testing::TLibraryPauses pauses_;
};

}  // namespace

TEST_F(SetpointLine, Type3ValuesMasksAndAFailedReadThatKeepsTheDelays) {
  TSetpointEngine engine = Engine(kType3);
  Pauses read;
  ASSERT_TRUE(engine.Read(read.steps()).ok);
  TSetpointValues v = engine.Values();
  EXPECT_DOUBLE_EQ(v.maxCurrent, 1.0);
  EXPECT_DOUBLE_EQ(v.maxVoltage, 220.0);
  EXPECT_DOUBLE_EQ(v.minVoltage, 184.0);
  EXPECT_DOUBLE_EQ(v.powerActive, 1000.0);
  EXPECT_EQ(v.outputs[0].maskA, 0x01);  // bit 7 is not shown
  EXPECT_EQ(v.outputs[0].maskB, 0x05);
  EXPECT_EQ(v.outputs[0].holdTime, 10);
  EXPECT_EQ(v.outputs[1].holdTime, 20);
  EXPECT_DOUBLE_EQ(DelaySeconds(engine.Block()[DelayOffset(1)]), 2.0);

  // The next read fails: the block read before stays.
  sim().injectFault(kType3, "silence once cmd=7");
  EXPECT_EQ(engine.Read(read.steps()).Texts(), std::vector<QString>{TextNoAnswer(kType3)});

  v.maxCurrent = 70;                 // beyond the code range: 65.535 A
  v.outputs[1].maskA = 0x40;         // "TU2MinInAnalogCheckBox"
  v.outputs[1].maskB = 0x80;         // "TU2TC6CheckBox"
  v.outputs[2].holdTime = 300;       // taken as 255
  sim().clearRequests();
  Pauses write;
  const int32_t before = [] {
    int32_t p = 0;
    xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &p);
    return p;
  }();
  const TEngineOutcome outcome = engine.Write(v, kPassword, write.steps());
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.messages.empty());
  int32_t after = 0;
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(write.taken, std::vector<int>{1000});
  EXPECT_EQ(Writes(kType3), 15);
  EXPECT_EQ(PartPauses(), 15);

  const Bytes device = DeviceBlock(kType3);
  ASSERT_EQ(device.size(), 46u);
  EXPECT_EQ(device[0], 0xFF);
  EXPECT_EQ(device[1], 0xFF);
  EXPECT_EQ(device[18], 0x81);  // bit 7 of mask A as read
  EXPECT_EQ(device[21], 0x40);
  EXPECT_EQ(device[22], 0x80);
  EXPECT_EQ(device[26], 255);
  const Bytes delays(device.begin() + 30, device.end());
  EXPECT_EQ(delays, (Bytes{0x08, 0x10, 0x18, 0x20, 0x28, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(service_.MessageTexts().isEmpty());
}

TEST_F(SetpointLine, Type1SendsItsTwentyThreeBytesAndIgnoresWhatItCannotKeep) {
  TSetpointEngine engine = Engine(kType1);
  ASSERT_EQ(engine.Identity().setpointType, 1);
  ASSERT_TRUE(engine.Read({}).ok);
  TSetpointValues v = engine.Values();
  v.maxVoltage = 100;
  v.analog2Max = 20;        // parts 8 and 9: not on a type-1 device
  v.outputs[2].maskA = 0x7F;
  v.outputs[3].maskB = 0xFF;  // "ТУ 4": beyond the 23 bytes
  sim().clearRequests();
  const TEngineOutcome outcome = engine.Write(v, kPassword, {});
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.messages.empty());
  EXPECT_EQ(Writes(kType1), 10);
  EXPECT_EQ(PartPauses(), 10);
  const Bytes device = DeviceBlock(kType1);
  ASSERT_EQ(device.size(), 23u);
  EXPECT_EQ(device[2] | (device[3] << 8), 1000);
  EXPECT_EQ(device[20], 0x7F);  // output 3's mask A: block byte 24, device byte 20
}

TEST_F(SetpointLine, AWrongPasswordIsTakenInSilenceAndFoundByTheReadBack) {
  TSetpointEngine engine = Engine(kType1);
  ASSERT_TRUE(engine.Read({}).ok);
  TSetpointValues v = engine.Values();
  v.maxCurrent = 5;
  const TEngineOutcome outcome = engine.Write(v, kPassword + 1, {});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{QString::fromUtf8(setpointtexts::kWrongPassword)});
  EXPECT_EQ(DeviceBlock(kType1), Bytes(23, 0));
}

TEST(SetpointDelays, CodesAreWholeEighthsTakenIntoTheirRange) {
  struct Case {
    double seconds;
    uint8_t code;
    double shown;
  };
  for (const Case& c : {Case{1.3, 10, 1.25}, Case{31.875, 255, 31.875}, Case{40, 255, 31.875}, Case{-1, 0, 0},
                        Case{0.124, 0, 0}, Case{0.125, 1, 0.125}}) {
    EXPECT_EQ(DelayCode(c.seconds), c.code) << c.seconds;
    EXPECT_DOUBLE_EQ(DelayRoundedDown(c.seconds), c.shown) << c.seconds;
  }
  EXPECT_EQ(DelayOffset(0), 30);
  EXPECT_EQ(DelayOffset(4), 34);
  EXPECT_EQ(DelayOffset(5), 40);
  EXPECT_EQ(DelayOffset(10), 45);
}

// The window shows quantities with three decimals; taking an untouched field
// back must not move its code (4007 shows as 4.007 A, which the truncating
// conversion would take as 4006).
TEST(SetpointTake, AQuantityShownAsReadKeepsItsCode) {
  TSensorType identity{};
  identity.variant = 0x17;
  TSetpointEngine engine;
  engine.SetDevice(IO4710_NO_CHANNEL, 1, identity);
  const auto shown = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  for (int code = 0; code <= 0xFFFF; code += 13) {
    for (int at : {0, 10}) {  // maximum current, analog input 1 maximum
      engine.Block()[at] = static_cast<uint8_t>(code);
      engine.Block()[at + 1] = static_cast<uint8_t>(code >> 8);
    }
    TSetpointValues v = engine.Values();
    v.maxCurrent = shown(v.maxCurrent);
    v.analog1Max = shown(v.analog1Max);
    engine.Take(v);
    ASSERT_EQ(engine.Block()[0] | engine.Block()[1] << 8, code);
    ASSERT_EQ(engine.Block()[10] | engine.Block()[11] << 8, code);
  }
  TSetpointValues v = engine.Values();
  v.maxCurrent = 5;  // an edit still goes in
  engine.Take(v);
  EXPECT_EQ(engine.Block()[0] | engine.Block()[1] << 8, 5000);
}
