// The clock engines against the simulated line with wire time on: the set
// lands on the PC's whole second, the read and its failures step by step,
// the broadcast set, the time password, the hand-typed season, and the
// minute synchronisation with its stop.
#include "config/clockrules.h"
#include "config/clocktexts.h"
#include "config/minutesync.h"
#include "config/sensorclock.h"
#include "io4710.h"
#include "shiftedpcclock.h"
#include "sim_line.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace morvell {
namespace {

using namespace std::chrono;
using testing::TShiftedPcClock;

constexpr TSensorSeason kEurope{3, 5, 2, 10, 5, 3};
// How far a timed frame may land from the whole second here. These tests run
// on the wall clock against a line in real time, so a loaded machine may wake
// the sender late; the instant itself is checked to the microsecond on the
// fake clock (ClockRules.SendInstantOnAWholeSecond). The slack is the one the
// engine's own read-back accepts.
constexpr int kFewMs = 250;

class ClockOnLine : public sim::testing::SimLineTest {
 protected:
  std::string seed() const override {
    return "[transducer]\naddress = 1\nvariant = 0x18\nclock_offset = 3600\n"
           "power_on = 2024-03-04 05:06:07\npower_off = 2024-03-03 23:59:58\nseason = 00 00 00 00 00 00\n";
  }
  sim::testing::SimLineOptions options() const override {
    sim::testing::SimLineOptions o;
    o.wireTime = true;
    return o;
  }
  void SetUp() override {
    SimLineTest::SetUp();
    channel_ = comOpenDevice(sim().comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    ASSERT_NE(channel_, IO4710_NO_CHANNEL);
  }
  void TearDown() override {
    comCloseDevice(channel_);
    SimLineTest::TearDown();
  }

  // How far the device's clock is ahead of the PC's, in milliseconds.
  double DeviceAheadMs(uint16_t address = 1) {
    double ahead = 0;
    sim().withTransducer(address, [&](sim::transducer::Transducer& t) {
      ahead = duration<double, std::milli>(t.clock().offset()).count();
    });
    return ahead;
  }
  std::vector<uint8_t> Commands() {
    std::vector<uint8_t> codes;
    for (const auto& r : sim().requests()) codes.push_back(r.command);
    return codes;
  }

  int32_t channel_ = IO4710_NO_CHANNEL;
};

TEST_F(ClockOnLine, SetLandsOnTheWholeSecondAndReadsBack) {
  ASSERT_GT(DeviceAheadMs(), 3000000);
  TSensorClock engine(channel_, 1);
  EXPECT_EQ(engine.SetTime(kEurope, false, std::nullopt), QString());
  EXPECT_NEAR(DeviceAheadMs(), 0, kFewMs);
  const auto requests = sim().requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[requests.size() - 2].command, 23);
  EXPECT_EQ(requests[requests.size() - 2].address, 1);
  EXPECT_EQ(requests.back().command, 24);  // read back

  const auto read = engine.Read(kEurope);
  ASSERT_EQ(read.error, QString());
  const TClockReading& r = read.reading;
  EXPECT_EQ(r.pcTime.wMilliseconds, 0);
  // The device's answer was taken at the PC's whole second.
  const QString diff = DifferenceText(r.pcTime, r.deviceTime);
  ASSERT_NE(diff, QString::fromUtf8(clocktexts::kNoDifference)) << diff.toStdString();
  const int devMs = r.deviceTime.wMinute * 60000 + r.deviceTime.wSecond * 1000 + r.deviceTime.wMilliseconds;
  const int pcMs = r.pcTime.wMinute * 60000 + r.pcTime.wSecond * 1000;
  EXPECT_LE(std::abs(pcMs - devMs), kFewMs);
  EXPECT_EQ(std::make_tuple(r.powerOn.wYear, r.powerOn.wMonth, r.powerOn.wDay, r.powerOn.wHour, r.powerOn.wSecond),
            std::make_tuple(2024, 3, 4, 5, 7));
  EXPECT_EQ(r.powerOff.wDay, 3);
  EXPECT_EQ(SeasonTexts(r.deviceSeason, true), SeasonTexts(kEurope, true));
  const auto texts = ClockLabelTexts(r);
  EXPECT_EQ(texts.value(QStringLiteral("SensorSummer")), SeasonText(3, 5, 2));
  EXPECT_TRUE(texts.value(QStringLiteral("LabelPowerON")).contains(QStringLiteral("2024")));
}

TEST_F(ClockOnLine, ReadStopsAtTheFirstFailure) {
  const struct {
    const char* fault;
    const char* error;
  } cases[] = {
      {"silence always cmd=24", clocktexts::kCurrentTimeNotRead},
      {"silence always cmd=26", clocktexts::kSeasonNotRead},
      {"crc-header always cmd=24 after=1", clocktexts::kPowerOnNotRead},
      {"crc-header always cmd=24 after=2", clocktexts::kPowerOffNotRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    sim().injectFault(1, c.fault);
    TSensorClock engine(channel_, 1);
    EXPECT_EQ(engine.Read(kEurope).error, QString::fromUtf8(c.error));
    sim().clearFaults(1);
  }
}

TEST_F(ClockOnLine, BroadcastSetLeavesTheSeasonAlone) {
  TSensorClock engine(channel_, 1);
  sim().clearRequests();
  EXPECT_EQ(engine.SetTime(kEurope, true, std::nullopt), QString());
  EXPECT_NEAR(DeviceAheadMs(), 0, kFewMs);
  for (const auto& r : sim().requests()) {
    EXPECT_NE(r.command, 25);
    EXPECT_EQ(r.address, r.command == 23 ? 0xFF : 1);  // the clock is read back from the device
  }
  TSensorSeason season{1, 1, 1, 1, 1, 1};
  ASSERT_EQ(ipcGetSeason(channel_, 1, &season), 1);
  EXPECT_EQ(season.summerMonth, 0);
}

TEST_F(ClockOnLine, SeasonWriteIsReadBack) {
  TSensorClock engine(channel_, 1);
  const TSensorSeason typed{4, 1, 3, 9, 5, 23};
  EXPECT_EQ(engine.WriteSeasonChecked(typed), QString());
  TSensorSeason back{};
  ASSERT_EQ(ipcGetSeason(channel_, 1, &back), 1);
  EXPECT_EQ(SeasonTexts(back, true), SeasonTexts(typed, true));

  sim().injectFault(1, "alter-write field=season at=2");
  EXPECT_EQ(engine.WriteSeasonChecked(kEurope), QString::fromUtf8(clocktexts::kSeasonMismatch));
  sim().injectFault(1, "alter-write field=season at=5");
  EXPECT_EQ(engine.SetTime(kEurope, false, std::nullopt), QString::fromUtf8(clocktexts::kSeasonMismatch));
  EXPECT_GT(DeviceAheadMs(), 3000000);  // the clock was not set
  // A write has no answer: one the device did not hear shows in the read back.
  sim().injectFault(1, "silence always cmd=25");
  EXPECT_EQ(engine.SetTime(kEurope, false, std::nullopt), QString::fromUtf8(clocktexts::kSeasonMismatch));
  sim().injectFault(1, "silence always cmd=26");
  EXPECT_EQ(engine.SetTime(kEurope, false, std::nullopt), QString::fromUtf8(clocktexts::kSeasonNotSet));
}

TEST_F(ClockOnLine, StopBeforeTheSecondSendsNothing) {
  TSensorClock engine(channel_, 1);
  engine.SetStopped([] { return true; });
  sim().clearRequests();
  EXPECT_EQ(engine.SetTime(kEurope, true, std::nullopt), QString::fromUtf8(clocktexts::kTimeNotSet));
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(engine.Read(kEurope).error, QString::fromUtf8(clocktexts::kCurrentTimeNotRead));
}

class PasswordOnLine : public ClockOnLine {
 protected:
  std::string seed() const override {
    return "[transducer]\naddress = 1\nvariant = 0x17\nversion = 30\npassword1 = 4321\nclock_offset = 3600\n";
  }
};

TEST_F(PasswordOnLine, ClockNeedsTheTimePassword) {
  TSensorClock engine(channel_, 1);
  // Refused in silence: the clock read back tells.
  EXPECT_EQ(engine.SetTime(kEurope, false, 1234u), QString::fromUtf8(clocktexts::kTimeNotSet));
  EXPECT_EQ(engine.SetTime(kEurope, false, std::nullopt), QString::fromUtf8(clocktexts::kTimeNotSet));
  EXPECT_GT(DeviceAheadMs(), 3000000);
  EXPECT_EQ(engine.SetTime(kEurope, false, 4321u), QString());
  EXPECT_NEAR(DeviceAheadMs(), 0, kFewMs);
}

TEST_F(ClockOnLine, MinuteSyncArrivesAtTheWholeMinute) {
  auto clock = TShiftedPcClock::At(57500);
  std::vector<int> progress;
  sim().clearRequests();
  TEngineContext steps;
  steps.progress = [&](int p) { progress.push_back(p); };
  EXPECT_TRUE(RunMinuteSync(channel_, clock, steps).ok);
  ASSERT_TRUE(sim().waitForRequests(1));
  const auto requests = sim().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].command, 27);
  EXPECT_EQ(requests[0].address, 0xFF);
  for (uint8_t b : requests[0].params) EXPECT_EQ(b, 0);
  const qint64 arrived = duration_cast<milliseconds>(requests[0].when.time_since_epoch()).count() + clock.Shift();
  const qint64 intoMinute = ((arrived % 60000) + 60000) % 60000;
  EXPECT_LE(std::min(intoMinute, 60000 - intoMinute), kFewMs) << intoMinute;
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);
}

TEST_F(ClockOnLine, MinuteSyncStopsBeforeSending) {
  std::atomic<bool> stop{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(milliseconds(150));
    stop = true;
  });
  sim().clearRequests();
  const auto started = steady_clock::now();
  // From second 59 the wait would run for a minute.
  auto late = TShiftedPcClock::At(59100);
  std::vector<int> progress;
  TEngineContext steps;
  steps.stopped = [&] { return stop.load(); };
  steps.progress = [&](int p) { progress.push_back(p); };
  const TEngineOutcome outcome = RunMinuteSync(channel_, late, steps);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.messages.empty());
  stopper.join();
  EXPECT_LT(steady_clock::now() - started, seconds(5));
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(progress.back(), 0);
}

}  // namespace
}  // namespace morvell
