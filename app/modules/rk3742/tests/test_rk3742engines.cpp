// The RK3742 journal firmware's journal, clock and fixed data against the
// simulated module: both readings with their failures and a stop between
// records, the mask read back, the clock set on the second and read back,
// the fixed data, and the time texts.
#include "devicelinetest.h"
#include "rk3742seed.h"

#include "../../../config/tests/fakepcclock.h"
#include "core/utf8text.h"
#include "plaintext.h"
#include "modules/rk3742/rk3742clockengine.h"
#include "modules/rk3742/rk3742journalengine.h"
#include "modules/rk3742/rk3742texts.h"
#include "modules/rk3742/rk3742engine.h"
#include "modules/rules/rk3742clock.h"

#include <QDateTime>

namespace morvell::rk3742test {
namespace {

// Collects only the message texts of an outcome, in their order, so a test can compare everything
// the engine reported against one QStringList.
QStringList Texts(const TEngineOutcome& outcome) {
  QStringList texts;
  for (const auto& m : outcome.messages) texts << m.text;
  return texts;
}

// Builds an engine context whose sleep callback returns !stopped for any pause length and never
// waits; with stopped set, the first pause the engine asks for reports a stop.
TEngineContext Steps(bool stopped = false) {
  TEngineContext s;
  s.sleep = [stopped](int) { return !stopped; };
  return s;
}

// Gives every test here a line seeded with Rk3742Seed().
class Rk3742Engines : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override { return Rk3742Seed(); }
};

// The normal reading comes first, and its journal is copied into each failure case below, so each
// case shows whether a read clears the journal or keeps the earlier records.
TEST_F(Rk3742Engines, JournalReadingsAndTheirFailures) {
  TRk3742JournalEngine engine(handle_, kModule);
  TRk3742Journal journal;
  // The first argument is the emergency flag, the same place the cases' emergency field is passed;
  // false reads the normal journal.
  ASSERT_TRUE(engine.Read(false, journal, Steps()).ok);
  EXPECT_EQ(journal.count, 3);
  EXPECT_EQ(journal.emergencyCount, 0);
  ASSERT_EQ(journal.records.size(), 3u);
  // 0x81 has bits 0 and 7 set, the same record the windows test shows as the marks 10000001.
  EXPECT_EQ(journal.records[0].inputs, 0x81);
  EXPECT_EQ(journal.records[1].inputs, 0x01);
  EXPECT_GT(journal.records[2].seconds, 0u);

  // records is the size of the copied journal after the read: 0 means the emergency read emptied
  // it, and 3 means a failure or a stop left the earlier three records untouched.
  struct Case {
    bool emergency;
    const char* fault;  // nullptr: none
    bool stopped;
    bool ok;
    size_t records;  // what the journal holds afterwards
    QStringList texts;
    TEngineMessageKind kind;
  } cases[] = {
      {true, nullptr, false, true, 0, {Utf8(rk3742texts::kEmergencyEmpty)}, TEngineMessageKind::Error},
      {false, "silence once cmd=115", false, false, 3, {Utf8(rk3742texts::kSizeFailed)}, TEngineMessageKind::Exception},
      {false, "silence once cmd=116 after=1", false, false, 3, {Utf8(rk3742texts::kRecordFailed)},
       TEngineMessageKind::Exception},
      {false, nullptr, true, false, 3, {}, TEngineMessageKind::Error},
  };
  for (const Case& c : cases) {
    // Failures are labelled with the fault text, or with "stopped" or "emergency" when no fault is
    // injected.
    SCOPED_TRACE(c.fault ? c.fault : (c.stopped ? "stopped" : "emergency"));
    TRk3742Journal kept = journal;
    // The fault is armed before clearRequests, and clearFaults at the end of the pass keeps a
    // fault that did not fire out of the next case.
    if (c.fault) sim().injectFault(kModule, c.fault);
    sim().clearRequests();
    const TEngineOutcome outcome = engine.Read(c.emergency, kept, Steps(c.stopped));
    EXPECT_EQ(outcome.ok, c.ok);
    EXPECT_EQ(Texts(outcome), c.texts);
    // Every message of a case must have the case's kind; the stopped case expects no message at
    // all, so its kind is never checked.
    for (const auto& m : outcome.messages) EXPECT_EQ(m.kind, c.kind);
    EXPECT_EQ(kept.records.size(), c.records);
    // With the stop, command 115 is the only request that may reach the module: the stop falls
    // after it and before any record request.
    if (c.stopped) EXPECT_EQ(Commands(kModule), std::vector<int>{115}) << "no record read after the stop";
    sim().clearFaults(kModule);
  }
}

TEST_F(Rk3742Engines, MaskWrittenAndReadBack) {
  TRk3742JournalEngine engine(handle_, kModule);
  // 0x05 written and read back; then the alter-write fault makes the module keep 04 in
  // journal_mask, so the same write must now end in kMaskMismatch.
  EXPECT_TRUE(engine.WriteMask(0x05).ok);
  uint8_t mask = 0;
  ASSERT_TRUE(engine.ReadMask(mask).ok);
  EXPECT_EQ(mask, 0x05);
  sim().injectFault(kModule, "alter-write once field=journal_mask bytes=04");
  EXPECT_EQ(Texts(engine.WriteMask(0x05)), QStringList{Utf8(rk3742texts::kMaskMismatch)});
  // An engine at kSilent gets no answer: the read must fail with kMaskReadFailed and leave mask at
  // the 0x05 of the earlier good read.
  EXPECT_EQ(Texts(TRk3742JournalEngine(handle_, kSilent).ReadMask(mask)), QStringList{Utf8(rk3742texts::kMaskReadFailed)});
  EXPECT_EQ(mask, 0x05) << "the failed read left the mask alone";
}

TEST_F(Rk3742Engines, ClockSetArrivesOnTheSecondAndReadsBack) {
  // The engine takes its PC time from this fake clock and not from the system.
  morvell::testing::TFakePcClock pc(QDateTime::currentDateTime());
  TRk3742ClockEngine clock(handle_, kModule, pc);
  TRk3742ClockReading reading;
  double sentAt = -1;
  // true also asks for the power times, which the checks below need; sentAt receives the
  // millisecond within the second at which the frame was sent.
  const TEngineOutcome set = clock.Write(true, reading, &sentAt);
  EXPECT_TRUE(set.ok) << Texts(set).join(';').toStdString();
  // At 9600 baud the frame takes 18.75 ms: it starts 19.75 ms before the second.
  EXPECT_NEAR(sentAt, 1000 - modules::RequestFrameMs(9600) - 1, 1.0);
  // Keeps the last command 103 the module logged, the request that carried the time written.
  std::optional<morvell::sim::LoggedRequest> sent;
  for (const auto& r : Requests(kModule))
    if (r.command == 103) sent = r;
  ASSERT_TRUE(sent);
  ASSERT_TRUE(reading.module && reading.powerOn && reading.powerOff);
  // params[0] is the lowest byte; the top byte is widened to uint32_t before the shift by 24.
  const uint32_t s = sent->params[0] | sent->params[1] << 8 | sent->params[2] << 16 | uint32_t(sent->params[3]) << 24;
  // The unsigned difference accepts a read-back equal to the sent seconds or one second later; an
  // earlier value would wrap to a huge number and fail.
  EXPECT_LE(reading.module->seconds - s, 1u) << "the clock read back just after the set";

  // Each fault silences one command once and names the text the engine must report; 105's case
  // sets powerTimes, since that command is only sent when power times are asked for.
  const struct {
    const char* fault;
    bool powerTimes;
    const char* text;
  } failures[] = {{"silence once cmd=104", false, rk3742texts::kTimeReadFailed},
                  {"silence once cmd=105", true, rk3742texts::kPowerTimesFailed},
                  {"silence once cmd=103", false, rk3742texts::kTimeWriteFailed}};
  for (const auto& f : failures) {
    sim().injectFault(kModule, f.fault);
    // Going by the fault string, the fault on command 103 is met with Write and the others with
    // Read.
    const TEngineOutcome read = std::string(f.fault).find("103") != std::string::npos
                                    ? clock.Write(f.powerTimes, reading)
                                    : clock.Read(f.powerTimes, reading);
    EXPECT_EQ(Texts(read), QStringList{Utf8(f.text)}) << f.fault;
    sim().clearFaults(kModule);
  }
}

TEST_F(Rk3742Engines, FixedDataAndTimeTexts) {
  // A fixation is made first, so ReadFixed has fixed data to return.
  ASSERT_TRUE(TRk3742Engine(handle_, kModule).Fix().ok);
  TRk3742Fixed fixed;
  ASSERT_TRUE(TRk3742ClockEngine(handle_, kModule).ReadFixed(fixed).ok);
  EXPECT_EQ(fixed.counters[0], 5u);
  // 0x01020304 has a different value in each byte, so a byte-order slip in the counter would show.
  EXPECT_EQ(fixed.counters[3], 0x01020304u);
  EXPECT_EQ(fixed.inputs, 0x81);
  // The fixation's time carries no fraction, the case the fixed-data window prints without
  // milliseconds.
  EXPECT_FALSE(fixed.time.fraction);
  EXPECT_EQ(Texts(TRk3742ClockEngine(handle_, kSilent).ReadFixed(fixed)), QStringList{Utf8(rk3742texts::kFixedFailed)});

  // 2024-03-05 12:30:10 is 762957010 s after 2000 (no summer time).
  const QString day = QStringLiteral("5 ") + QString::fromStdString(plain::TimestampMonthName(3)) +
                      QStringLiteral(" 2024 : 12.30.10");
  // The two fractions pin the milliseconds printed: 0x80 gives 500, 1 gives 3, and no fraction
  // prints no milliseconds at all.
  struct Case {
    TRk3742Stamp stamp;
    QString text;
  } cases[] = {
      {{762957010, 0x80}, day + QStringLiteral(":500")},
      {{762957010, 1}, day + QStringLiteral(":3")},
      {{762957010, std::nullopt}, day},
  };
  for (const Case& c : cases) EXPECT_EQ(Rk3742TimeText(c.stamp), c.text);
  TSystemTime pc{2024, 3, 2, 5, 12, 30, 10, 7};
  // The PC time of the same moment with 7 ms must print the same day followed by ":7".
  EXPECT_EQ(Rk3742PcTimeText(pc), day + QStringLiteral(":7"));
}

}  // namespace
}  // namespace morvell::rk3742test
