/*
 * Reads the module's clock with the PC's local time beside it, sets it in step with the PC's
 * second, and reads the fixed data. Write first waits for the PC's second to turn. It then waits a
 * further ClockWriteWaitMs derived from the line speed and the current milliseconds, sends the
 * next second, and checks the read-back against kAgreeMs. The two text functions format both kinds
 * of time with the summer-time setting.
 */
#include "modules/rk3742/rk3742clockengine.h"

#include "config/clockrules.h"
#include "core/littleendian.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "io4710/run_now.h"
#include "modules/rk3742/rk3742texts.h"
#include "modules/rules/rk3742clock.h"
#include "recordcheck.h"

#include <QDateTime>

#include <algorithm>

namespace morvell {
namespace {

// Clock and power-time answers are 10 bytes. The fixed data is 4 time bytes, then 16 counter
// bytes, then 1 inputs byte: 21 in all.
constexpr int kAnswer = 10, kFixedSize = 21;
// Slices of the wait for the PC's second to change.
constexpr double kPollMs = 1;

bool SummerTime() { return settings::AllowWinterSummerTimestampCorrection.Read() != 0; }

// A stamp is five bytes: little-endian seconds in b[0..3] and the fraction in b[4].
TRk3742Stamp StampAt(const uint8_t* b) { return {LoadLe32(b), b[4]}; }

}  // namespace

QString Rk3742TimeText(const TRk3742Stamp& stamp) {
  QString text = QString::fromStdString(recordcheck::TimestampText(stamp.seconds, SummerTime()));
  // Only stamps taken from clock answers carry a fraction. Fixed data has none, so its text ends
  // at the seconds.
  if (stamp.fraction) text += Utf8(rk3742texts::kMsSeparator) + QString::number(modules::FractionMs(*stamp.fraction));
  return text;
}

QString Rk3742PcTimeText(const TSystemTime& local) {
  TSystemTime t = local;
  const bool summer = SummerTime();
  const uint32_t seconds = _TimeToSecond(&t, summer ? 1 : 0);
  return QString::fromStdString(recordcheck::TimestampText(seconds, summer)) + Utf8(rk3742texts::kMsSeparator) +
         QString::number(local.wMilliseconds);
}

TEngineOutcome TRk3742ClockEngine::Read(bool powerTimes, TRk3742ClockReading& reading) {
  TEngineOutcome outcome;
  uint8_t answer[kAnswer] = {};
  if (ipcCmdRunNow(channel_, address_, IO_RKCMD_3742_READ_CLOCK, nullptr, answer, kAnswer, 0, 0) != 1)
    return outcome.Fail().Raise(Utf8(rk3742texts::kTimeReadFailed));
  // The reading is reset only after the clock has answered, so a failed request leaves the
  // caller's earlier reading as it was.
  reading = {};
  // The PC time is taken right after the answer, so the two times shown belong together.
  reading.pc = SystemTimeOf(clock_.Now());
  reading.module = StampAt(answer);
  // If the power-times request below fails, the reading still holds the module and PC times, and
  // the caller gets them with a failed outcome.
  if (!powerTimes) return outcome;
  uint8_t times[kAnswer] = {};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3742_POWER_TIMES, nullptr, times, kAnswer, 0, 0) != 1)
    return outcome.Fail().Raise(Utf8(rk3742texts::kPowerTimesFailed));
  reading.powerOn = StampAt(times);
  // The power-off stamp follows the 5-byte power-on stamp.
  reading.powerOff = StampAt(times + 5);
  return outcome;
}

TEngineOutcome TRk3742ClockEngine::Write(bool powerTimes, TRk3742ClockReading& reading, double* sentAtMs) {
  TEngineOutcome outcome;
  // The PC's second changes.
  const qint64 first = clock_.Now().toMSecsSinceEpoch() / 1000;
  QDateTime now;
  for (;;) {
    if (Stopped()) return outcome.Fail();
    now = clock_.Now();
    if (now.toMSecsSinceEpoch() / 1000 != first) break;
    clock_.Sleep(kPollMs);
  }
  TSystemTime local = SystemTimeOf(now);
  const uint32_t seconds = _TimeToSecond(&local, SummerTime() ? 1 : 0);
  // Until the frame, started now, ends as the next second begins.
  const QDateTime start = clock_.Now();
  const double mark = clock_.StopwatchMs();
  // The wait is counted from the stopwatch mark. Its length comes from the line speed and the
  // milliseconds already past in this second.
  WaitForStopwatch(clock_, mark + modules::ClockWriteWaitMs(comGetSpeed(channel_), start.time().msec()));
  if (sentAtMs) *sentAtMs = clock_.Now().time().msec();
  uint8_t parameters[9] = {};
  // The module is given the following second, so that the request lands as that second begins. For
  // example, with the PC at 12:30:10 the module is set to 12:30:11.
  const uint32_t next = seconds + 1;
  // The seconds go little-endian into parameters[0..3]; the other five bytes stay zero.
  for (int i = 0; i < 4; ++i) parameters[i] = static_cast<uint8_t>(next >> (8 * i));
  if (ipcCmdRunNow(channel_, address_, IO_RKCMD_3742_SET_CLOCK, parameters, nullptr, 0, 0, 0) != 1)
    return outcome.Fail().Raise(Utf8(rk3742texts::kTimeWriteFailed));
  clock_.Sleep(kAfterSetMs);
  outcome = Read(powerTimes, reading);
  if (!outcome.ok) return outcome;
  // The set has no answer: the clock read back must show the PC's time.
  TSystemTime pc = reading.pc;
  // For example, module seconds 100 with a fraction worth 250 ms, and PC seconds 100 with 200 ms,
  // give ahead = 0 + 250 − 200 = 50 ms, which passes. A set that is one second off gives about
  // 1000 ms and fails.
  const double ahead =
      (static_cast<double>(reading.module->seconds) - _TimeToSecond(&pc, SummerTime() ? 1 : 0)) * 1000.0 +
      modules::FractionMs(reading.module->fraction.value_or(0)) - reading.pc.wMilliseconds;
  // On this failure the reading still holds the clock that was read back.
  if (ahead < -kAgreeMs || ahead > kAgreeMs) outcome.Fail().Raise(Utf8(rk3742texts::kTimeWriteFailed));
  return outcome;
}

TEngineOutcome TRk3742ClockEngine::ReadFixed(TRk3742Fixed& fixed) const {
  TEngineOutcome outcome;
  uint8_t answer[kFixedSize] = {};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3742_FIXED_DATA, nullptr, answer, kFixedSize, 0, 0) != 1)
    return outcome.Fail().Raise(Utf8(rk3742texts::kFixedFailed));
  fixed.time = {LoadLe32(answer), std::nullopt};
  // The four counters come from bytes 4..19 and the inputs from byte 20.
  for (int i = 0; i < 4; ++i) fixed.counters[i] = LoadLe32(answer + 4 + 4 * i);
  fixed.inputs = answer[20];
  return outcome;
}

}  // namespace morvell
