// The search pass without its window, against two simulated lines: which
// channels and speeds it scans, what it reports and in what order, the
// priority port, stopping on the first find, and a stop from outside.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>

#include "core/scriptedmessageservice.h"
#include "devices/devicesearch.h"
#include "io4710.h"
#include "sim_line.h"

using namespace morvell;

namespace {

constexpr int kFirstPort = 21;  // line 1 is COM 21, line 2 COM 22

// Records every event of a pass for later checks.
struct TRecorder : TSearchEvents {
  std::vector<TFoundDevice> rows;
  std::vector<int> asked;
  std::vector<QString> errors;
  int channels = -1;
  int lastCount = 0;
  // Called after the row is stored, so a test can act in the middle of the pass.
  std::function<void(const TFoundDevice&)> onFound;

  void ChannelCount(int count) override { channels = count; }
  void Found(const TFoundDevice& row) override {
    rows.push_back(row);
    if (onFound) onFound(row);
  }
  void FoundCount(int count) override { lastCount = count; }
  void AddressAsked(int address, bool) override { asked.push_back(address); }
  void Error(const QString& text) override { errors.push_back(text); }
};

struct TExpected {
  int port;
  uint32_t speed;
  int address;
  int typeCode;
};

}  // namespace

class DeviceSearch : public morvell::sim::testing::SimLineTest {
 protected:
  // Line 1: a transducer at 9600 and an input module at 19200; line 2: a
  // 0517 transducer at 2400.
  std::string seed() const override {
    // Three devices at three different speeds on two lines, so each speed that answers is found
    // separately.
    return "[transducer]\nline = 1\naddress = 5\nspeed = 9600\n"
           "[rk3742]\nline = 1\naddress = 7\nspeed = 19200\n"
           "[transducer]\nline = 2\naddress = 4\nspeed = 2400\nmodel = 0x0517\nvariant = 0x21\n";
  }
  morvell::sim::testing::SimLineOptions options() const override { return {.comPort = kFirstPort}; }

  void SetUp() override {
    SimLineTest::SetUp();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    uint8_t flags[30] = {};
    // The flags are indexed by port number minus one, so indexes 20 and 21 enable COM 21 and COM
    // 22 only.
    flags[kFirstPort - 1] = flags[kFirstPort] = 1;
    xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
    int32_t timeout = 30;  // a silent address costs the read timeout
    xSetDLLConfig(IO_CFG_READ_TIMEOUT, &timeout);
  }
  void TearDown() override {
    uint8_t flags[30] = {};
    // Enables the first 20 ports again and restores the 200 read timeout.
    std::fill(flags, flags + 20, 1);
    xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
    int32_t timeout = 200;
    xSetDLLConfig(IO_CFG_READ_TIMEOUT, &timeout);
    SimLineTest::TearDown();
  }

  // Covers addresses 1..8, so each scan at an answering speed asks eight addresses.
  static TSearchOptions Serial(bool stopOnFirst, int32_t priorityPort = 0) {
    TSearchOptions o;
    o.mask = 1;
    o.firstAddress = 1;
    o.lastAddress = 8;
    o.stopOnFirst = stopOnFirst;
    o.priorityPort = priorityPort;
    return o;
  }

  static void ExpectRows(const TRecorder& recorder, const std::vector<TExpected>& expected) {
    // Rows are compared in order, which checks the order in which the pass reports them.
    ASSERT_EQ(recorder.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      const TFoundDevice& row = recorder.rows[i];
      EXPECT_EQ(row.portNumber, expected[i].port);
      EXPECT_EQ(row.speed, expected[i].speed);
      EXPECT_EQ(row.address, expected[i].address);
      EXPECT_EQ(row.typeCode, expected[i].typeCode);
      EXPECT_EQ(row.canalMode, IO_CANAL_DIRECT);
    }
  }

  QTemporaryDir dir_;
  TScriptedMessageService service_;
  TMessageServiceScope scope_{service_};
};

TEST_F(DeviceSearch, EveryLineAtTheSpeedsItsDevicesAnswer) {
  TRecorder recorder;
  TDeviceSearch search(Serial(false), recorder);
  EXPECT_EQ(search.Run(), 3);
  EXPECT_EQ(recorder.channels, 2);
  EXPECT_EQ(recorder.lastCount, 3);
  ExpectRows(recorder, {{kFirstPort, 9600, 5, 0x4710}, {kFirstPort, 19200, 7, 0x3742},
                        {kFirstPort + 1, 2400, 4, 0x0517}});
  // Three speeds answered the probes: each scan asks addresses 1..8 once.
  EXPECT_EQ(recorder.asked.size(), 3u * 8u);
  EXPECT_TRUE(recorder.errors.empty());
  // The ports are given back.
  const int32_t again = comOpenDevice(kFirstPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  EXPECT_NE(again, IO4710_NO_CHANNEL);
  comCloseDevice(again);
}

TEST_F(DeviceSearch, ThePriorityPortGoesFirstAndAFindThereEndsThePass) {
  TRecorder recorder;
  TDeviceSearch search(Serial(true, kFirstPort + 1), recorder);
  EXPECT_EQ(search.Run(), 1);
  ExpectRows(recorder, {{kFirstPort + 1, 2400, 4, 0x0517}});
  EXPECT_TRUE(sim().requests(1).empty());
}

TEST_F(DeviceSearch, StopOnFirstStillScansTheFirstChannelWhole) {
  TRecorder recorder;
  TDeviceSearch search(Serial(true), recorder);
  EXPECT_EQ(search.Run(), 2);
  ExpectRows(recorder, {{kFirstPort, 9600, 5, 0x4710}, {kFirstPort, 19200, 7, 0x3742}});
  EXPECT_TRUE(sim().requests(2).empty());
}

TEST_F(DeviceSearch, AStopEndsThePassAfterTheExchangeInProgress) {
  TRecorder recorder;
  TDeviceSearch search(Serial(false), recorder);
  // The stop is requested from inside the Found event.
  recorder.onFound = [&search](const TFoundDevice&) { search.Stop(); };
  EXPECT_EQ(search.Run(), 1);
  ExpectRows(recorder, {{kFirstPort, 9600, 5, 0x4710}});
  // The scan at 9600 ended at the found address.
  EXPECT_EQ(recorder.asked, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(sim().requests(2).empty());
}

TEST_F(DeviceSearch, APortInUseIsLeftOutAndTheRestScanned) {
  const int32_t held = comOpenDevice(kFirstPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(held, IO4710_NO_CHANNEL);
  TRecorder recorder;
  TDeviceSearch search(Serial(false), recorder);
  const int found = search.Run();
  comCloseDevice(held);
  // A port this program holds is not free: the pass leaves it out.
  EXPECT_EQ(recorder.channels, 1);
  EXPECT_EQ(found, 1);
  ExpectRows(recorder, {{kFirstPort + 1, 2400, 4, 0x0517}});
}

TEST_F(DeviceSearch, TwoDevicesWithoutAWindowEndThePassAtTheSecond) {
  const auto two = TDeviceSearch::FindTwoDevices(Serial(false));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->first.address, 5);
  EXPECT_EQ(two->second.address, 7);
  EXPECT_EQ(two->second.speed, 19200u);
  EXPECT_TRUE(sim().requests(2).empty());  // the second line is never scanned
  TSearchOptions onlyOne = Serial(true);  // the first line's scan at 9600 finds the transducer alone
  // With addresses only up to 5 and stopOnFirst set, only the transducer is found, and one device
  // makes the result empty.
  onlyOne.lastAddress = 5;
  EXPECT_FALSE(TDeviceSearch::FindTwoDevices(onlyOne));
}

TEST_F(DeviceSearch, IdentifyingAtASpeedKeepsTheSpeedOnlyWhenTheDeviceAnswers) {
  const int32_t channel = comOpenDevice(kFirstPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(channel, IO4710_NO_CHANNEL);
  const TSpeedIdentity module = IdentifyAtSpeed(channel, 7, 19200);
  EXPECT_NE(module.answer, IO_MODEL_NONE);
  EXPECT_EQ(comGetSpeed(channel), 19200u);
  // The transducer at 5 does not answer at 4800, so the port goes back to 19200.
  EXPECT_EQ(IdentifyAtSpeed(channel, 5, 4800).answer, IO_MODEL_NONE);
  EXPECT_EQ(comGetSpeed(channel), 19200u);  // back where it was
  comCloseDevice(channel);
}
