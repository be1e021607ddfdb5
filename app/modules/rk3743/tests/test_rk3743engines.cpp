// The discrete input/output module's sequences against the simulated line:
// the reading pass with its pauses, the outputs, the fixation and the fixed
// data, the counter reset, the journal masks and the clock.
#include "devicelinetest.h"
#include "rk3743seed.h"

#include "../../../config/tests/fakepcclock.h"
#include "core/messages.h"
#include "core/modbustime.h"
#include "core/utf8text.h"
#include "modules/rk3743/rk3743clock.h"
#include "modules/rk3743/rk3743engine.h"
#include "modules/rk3743/rk3743masks.h"
#include "modules/rk3743/rk3743texts.h"

#include <QDateTime>

namespace morvell::rk3743test {
namespace {

// Collects only the message texts and drops their kind and caption.
QStringList Texts(const TEngineOutcome& outcome) {
  QStringList texts;
  for (const auto& m : outcome.messages) texts << m.text;
  return texts;
}

// Supplies a TEngineContext whose sleep records each requested pause; with stopAt set, every pause
// reports a stop.
struct RecordedSteps {
  std::vector<int> pauses;
  bool stopAt = false;  // every pause says "stopped"
  TEngineContext steps() {
    TEngineContext s;
    s.sleep = [this](int ms) {
      pauses.push_back(ms);
      return !stopAt;
    };
    return s;
  }
};

class Rk3743Engines : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override { return Rk3743Seed(); }
};

TEST_F(Rk3743Engines, PassReadsFourStepsWithItsPauses) {
  // Per case: the module address gets commands 81, 98, 96 and 56 with pauses 0, 10, 10 and 0. The
  // silent address fails on the first command after one pause and is given the 500 ms pause. A
  // stop at the first pause sends nothing.
  struct Case {
    int address;
    bool stop;
    bool data;
    int pauseAfter;
    std::vector<int> commands;
    std::vector<int> pauses;
  } cases[] = {
      {kModule, false, true, 50, {81, 98, 96, 56}, {0, 10, 10, 0}},
      {kSilent, false, false, 500, {81}, {0}},
      {kModule, true, false, 0, {}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    sim().clearRequests();
    RecordedSteps steps;
    steps.stopAt = c.stop;
    const TRk3743Pass pass = TRk3743Engine(handle_, c.address).ReadPass(steps.steps());
    // data and ok are expected together, because ReadPass sets both only on success.
    EXPECT_EQ(pass.data.has_value(), c.data);
    EXPECT_EQ(pass.ok, c.data);
    EXPECT_EQ(pass.stopped, c.stop);
    EXPECT_EQ(pass.pauseAfter, c.pauseAfter);
    EXPECT_EQ(Commands(c.address), c.commands);
    EXPECT_EQ(steps.pauses, c.pauses);
    if (!pass.data) continue;
    EXPECT_EQ(pass.data->inputs, 0x29);
    EXPECT_EQ(pass.data->outputs, 0x04);
    EXPECT_EQ(pass.data->status, 0x81);
    // The seed sets counters 1, 2 and 6 to 11, 22 and 66; the others read as zero.
    EXPECT_EQ(pass.data->counters, (std::array<uint32_t, 6>{11, 22, 0, 0, 0, 66}));
    const QDate today = QDate::currentDate();
    const TSystemTime t = UnpackModbusTime(pass.data->time.data());
    // Only the date is checked, allowing one day either side of today.
    EXPECT_LE(std::abs(QDate(t.wYear, t.wMonth, t.wDay).daysTo(today)), 1);
  }
}

TEST_F(Rk3743Engines, OutputsOneAfterAnotherWithTheGuard) {
  RecordedSteps steps;
  // Only output index 1 is switched on, with 1500 ms; the others are off with 0.
  const TEngineOutcome set = TRk3743Engine(handle_, kModule).SetOutputs({false, true, false}, {0, 1500, 0}, steps.steps());
  EXPECT_TRUE(set.ok);
  EXPECT_EQ(steps.pauses, (std::vector<int>{20, 20}));
  const auto requests = Requests(kModule);
  ASSERT_EQ(requests.size(), 3u);
  const uint16_t guard = TelecontrolGuard();
  // The first byte is 0x81 for index 1 on, against 0x00 and 0x02 for indices 0 and 2 off. Then
  // comes 1500 as little-endian 0xDC 0x05 (0x05DC = 1500), then the guard word low byte first; the
  // rest stay zero.
  const std::array<uint8_t, 9> second{0x81, 0xDC, 0x05, uint8_t(guard & 0xFF), uint8_t(guard >> 8)};
  EXPECT_EQ(requests[1].params, second);
  EXPECT_EQ(requests[0].params[0], 0x00);
  EXPECT_EQ(requests[2].params[0], 0x02);
  uint8_t outputs[10] = {};
  ASSERT_EQ(rkGetDOut(handle_, kModule, outputs), 1);
  // The module's output byte afterwards is 0x02, bit 1 only.
  EXPECT_EQ(outputs[0], 0x02);

  // The first failure ends it with the no-answer message.
  RecordedSteps none;
  // With no channel, the first command fails before any pause, because pauses only come before
  // outputs after the first.
  const TEngineOutcome failed = TRk3743Engine(IO4710_NO_CHANNEL, kModule).SetOutputs({true, true, true}, {}, none.steps());
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(Texts(failed), QStringList{TextNoAnswer(kModule)});
  EXPECT_TRUE(none.pauses.empty());
}

TEST_F(Rk3743Engines, FixationAndFixedData) {
  ASSERT_TRUE(TRk3743Engine(handle_, kModule).Fix().ok);
  EXPECT_EQ(Requests(kModule).back().params[7], 1);
  modules::TRk3743Data data;
  ASSERT_TRUE(TRk3743Engine(handle_, kModule).ReadFixed(data).ok);
  EXPECT_EQ(data.counters, (std::array<uint32_t, 6>{11, 22, 0, 0, 0, 66}));
  EXPECT_EQ(data.inputs, 0x29);
  EXPECT_EQ(data.outputs, 0x04);

  // Each failure comes from a fresh engine: no channel for Fix, the silent address for ReadFixed.
  // Each must give exactly one error box.
  struct Case {
    TEngineOutcome outcome;
    const char* text;
  } failures[] = {{TRk3743Engine(IO4710_NO_CHANNEL, kModule).Fix(), rk3743texts::kFixFailed},  // nothing sent
                  {TRk3743Engine(handle_, kSilent).ReadFixed(data), rk3743texts::kFixedDataFailed}};
  for (const Case& c : failures) {
    EXPECT_FALSE(c.outcome.ok);
    ASSERT_EQ(c.outcome.messages.size(), 1u);
    EXPECT_EQ(c.outcome.messages[0].kind, TEngineMessageKind::Box);
    EXPECT_EQ(c.outcome.messages[0].caption, Utf8(rk3743texts::kErrorCaption));
    EXPECT_EQ(c.outcome.messages[0].text, Utf8(c.text));
  }
  // data still holds the successful fixed read from above.
  EXPECT_EQ(data.counters[0], 11u) << "a failed read leaves the data alone";
}

TEST_F(Rk3743Engines, StatusResetIsCommand89) {
  ASSERT_TRUE(TRk3743Engine(handle_, kModule).ResetStatus().ok);
  EXPECT_EQ(Commands(kModule), std::vector<int>{89});
  uint8_t inputs[10] = {};
  ASSERT_EQ(rk3742GetDIn(handle_, kModule, inputs), 1);
  EXPECT_EQ(inputs[9], 0);
  EXPECT_EQ(Texts(TRk3743Engine(IO4710_NO_CHANNEL, kModule).ResetStatus()), QStringList{TextNoAnswer(kModule)});
}

TEST_F(Rk3743Engines, CounterResetTakesPasswordOne) {
  // A wrong password still gives an ok outcome because the command is answered, but counter 1
  // keeps 11; only password 1 clears it to 0.
  for (uint32_t password : {kPassword1 + 1, kPassword1}) {
    EXPECT_TRUE(TRk3743Engine(handle_, kModule).ClearCounters(password).ok);
    const auto request = Requests(kModule).back();
    EXPECT_EQ(request.command, 97);
    EXPECT_EQ(request.params[0], 255);
    uint8_t counters[24] = {};
    ASSERT_EQ(ipcCmdRun(handle_, kModule, 96, nullptr, counters, 24, 0, 0), 1);
    EXPECT_EQ(counters[0], password == kPassword1 ? 0 : 11);
  }
}

TEST_F(Rk3743Engines, MasksWrittenReadBackAndCompared) {
  RecordedSteps steps;
  TRk3743MaskEngine engine(handle_, kModule);
  TRk3743Masks masks;
  EXPECT_TRUE(engine.Read(masks, steps.steps()).ok);
  EXPECT_EQ(masks[0], 0x3Fu);
  EXPECT_EQ(masks[1], 0x05u);
  // Only one 20 ms pause, before the telesignal read.
  EXPECT_EQ(steps.pauses, std::vector<int>{20});

  // Each fault alters the written masks or silences the read-back once. Every faulted case must
  // fail with exactly one message, and the clean case must give none.
  struct Case {
    const char* fault;  // nullptr: none
    QStringList texts;
  } cases[] = {
      {nullptr, {}},
      {"alter-write once field=masks at=1 bytes=01", {Utf8(rk3743texts::kMismatch)}},
      {"alter-write once after=1 field=masks at=4 bytes=2B", {Utf8(rk3743texts::kMismatch)}},
      {"silence once cmd=134", {Utf8(rk3743texts::kNotRead)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault ? c.fault : "none");
    if (c.fault) sim().injectFault(kModule, c.fault);
    // Writes 0x15 to events and 0x2A to telesignals in each case, with one RecordedSteps
    // collecting pauses across all cases.
    const TEngineOutcome written = engine.Write(0x15, 0x2A, steps.steps());
    EXPECT_EQ(written.ok, c.texts.isEmpty());
    EXPECT_EQ(Texts(written), c.texts);
    for (const auto& m : written.messages) EXPECT_EQ(m.caption, Utf8(rk3743texts::kMessageCaption));
    sim().clearFaults(kModule);
  }

  // A module that does not answer: both reads fail and nothing is taken.
  TRk3743Masks none;
  const TEngineOutcome silent = TRk3743MaskEngine(handle_, kSilent).Read(none, steps.steps());
  EXPECT_FALSE(silent.ok);
  // Both kinds fail and both boxes appear, so Read goes on after the first failure.
  EXPECT_EQ(Texts(silent), (QStringList{Utf8(rk3743texts::kCannotRead), Utf8(rk3743texts::kCannotRead)}));
  EXPECT_FALSE(none[0] || none[1]);
}

TEST_F(Rk3743Engines, ClockSetLandsOnTheWholeSecondAndReadsBack) {
  // A fake PC clock that starts at the present, so the engine's waits and stopwatch run against
  // it.
  morvell::testing::TFakePcClock pc(QDateTime::currentDateTime());
  TRk3743Clock clock(handle_, kModule, pc);
  TRk3743Times times;
  const TEngineOutcome set = clock.Set(times);
  EXPECT_TRUE(set.ok) << Texts(set).join(';').toStdString();
  std::optional<morvell::sim::LoggedRequest> sent;
  for (const auto& r : Requests(kModule))
    if (r.command == 55) sent = r;
  ASSERT_TRUE(sent);
  // The low two parameter bytes, read little-endian, must be a multiple of 1000, which is the
  // whole-second check.
  EXPECT_EQ((sent->params[0] | sent->params[1] << 8) % 1000, 0) << "a whole second";
  const TSystemTime built = UnpackModbusTime(sent->params.data());
  // The packed weekday must match the calendar's weekday for that date.
  EXPECT_EQ(built.wDayOfWeek, CalendarDayOfWeek(built.wYear, built.wMonth, built.wDay));
  // Bytes 7 and 8, beyond the packed time, stay zero.
  EXPECT_EQ(sent->params[7], 0);
  EXPECT_EQ(sent->params[8], 0);
  // Set ends with the quiet Read, so all four parts are present.
  ASSERT_TRUE(times.module && times.pc && times.powerOn && times.powerOff);
  EXPECT_EQ(times.pc->wMilliseconds, 0);

  // The read: the current time, then the power-on and power-off.
  sim().clearRequests();
  EXPECT_TRUE(clock.Read(times).ok);
  std::vector<int> kinds;
  // Any command other than 56 is marked as -1, so an extra command shows up in the list.
  for (const auto& r : Requests(kModule)) kinds.push_back(r.command == 56 ? r.params[0] : -1);
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2}));

  const struct {
    const char* fault;
    const char* text;
  } failures[] = {{"silence once cmd=56", rk3743texts::kTimeNotRead},
                  {"silence once cmd=56 after=1", rk3743texts::kPowerOnNotRead},
                  {"silence once cmd=56 after=2", rk3743texts::kPowerOffNotRead}};
  for (const auto& f : failures) {
    sim().injectFault(kModule, f.fault);
    const TEngineOutcome read = clock.Read(times);
    EXPECT_EQ(Texts(read), QStringList{Utf8(f.text)}) << f.fault;
    sim().clearFaults(kModule);
  }
}

}  // namespace
}  // namespace morvell::rk3743test
