/*
 * Talks to the module's clock through the library's command calls: command 56 with a kind byte
 * reads the current, power-on or power-off time, and command 55 writes a packed time. Read and Set
 * both first wait through WaitForSendInstant, using a lead time derived from the channel speed,
 * and give up without a message when that wait returns nothing. The current-time read and the set
 * go out through ipcCmdRunNow, the later reads through ipcCmdRun. Set ends with a quiet Read, so
 * `times` holds a fresh reading afterwards.
 */
#include "modules/rk3743/rk3743clock.h"

#include "config/clockrules.h"
#include "core/messages.h"
#include "core/modbustime.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "io4710/run_now.h"
#include "modules/rk3743/rk3743texts.h"
#include "modules/rules/rk3743data.h"

#include <QDateTime>

namespace morvell {
namespace {

constexpr int kSetClock = 55, kReadTime = 56;
constexpr int kCurrent = 0, kPowerOn = 1, kPowerOff = 2;
constexpr int kAnswer = 10;

// Converts a module time to local milliseconds since the epoch. An invalid date or time gives 0,
// which falls far below the window Set accepts.
qint64 LocalMs(const TSystemTime& t) {
  const QDateTime d(QDate(t.wYear, t.wMonth, t.wDay), QTime(t.wHour, t.wMinute, t.wSecond, t.wMilliseconds));
  return d.isValid() ? d.toMSecsSinceEpoch() : 0;
}

}  // namespace

bool TRk3743Clock::ReadTime(int kind, TSystemTime& time, bool now) {
  // Byte 0 carries the kind (0 current, 1 power-on, 2 power-off); the other eight bytes stay zero.
  uint8_t parameters[9] = {static_cast<uint8_t>(kind)};
  uint8_t answer[kAnswer] = {};
  // `now` picks the immediate call for the timed current-time read; only a return of 1 counts as
  // success.
  const int ok = now ? ipcCmdRunNow(channel_, address_, kReadTime, parameters, answer, kAnswer, 0, 0)
                     : ipcCmdRun(channel_, address_, kReadTime, parameters, answer, kAnswer, 0, 0);
  if (ok != 1) return false;
  time = UnpackModbusTime(answer);
  return true;
}

TEngineOutcome TRk3743Clock::Read(TRk3743Times& times, bool quiet) {
  TEngineOutcome outcome;
  // Marks the outcome failed and, unless quiet, adds the error box. Each failing step returns
  // through it, so the parts after it stay unset.
  const auto fail = [&](const char* text) -> TEngineOutcome& {
    outcome.Fail();
    if (!quiet) outcome.Box(Utf8(rk3743texts::kErrorCaption), Utf8(text));
    return outcome;
  };
  // Cleared first, so after a failure only the parts already obtained are present.
  times = {};
  const auto pc = WaitForSendInstant(clock_, LeadTimeMs(comGetSpeed(channel_)), [this] { return Stopped(); });
  if (!pc) return outcome.Fail();
  TSystemTime t{};
  if (!ReadTime(kCurrent, t, true)) return fail(rk3743texts::kTimeNotRead);
  // pc is stored only together with the module time, so the two are either both present or both
  // absent.
  times.pc = *pc;
  times.module = t;
  if (!ReadTime(kPowerOn, t, false)) return fail(rk3743texts::kPowerOnNotRead);
  times.powerOn = t;
  if (!ReadTime(kPowerOff, t, false)) return fail(rk3743texts::kPowerOffNotRead);
  times.powerOff = t;
  return outcome;
}

TEngineOutcome TRk3743Clock::Set(TRk3743Times& times) {
  TEngineOutcome outcome;
  const auto instant = WaitForSendInstant(clock_, LeadTimeMs(comGetSpeed(channel_)), [this] { return Stopped(); });
  if (!instant) return outcome.Fail();
  // The first kRk3743TimeSize packed bytes go into the parameters; the rest stay zero.
  const TModbusTime packed = BuildModbusTime(*instant);
  uint8_t parameters[9] = {};
  std::copy(packed.bytes, packed.bytes + modules::kRk3743TimeSize, parameters);
  if (ipcCmdRunNow(channel_, address_, kSetClock, parameters, nullptr, 0, 0, 0) != 1)
    return outcome.Fail().Error(TextNoAnswer(address_));
  clock_.Sleep(kAfterSetMs);
  // The set has no answer: the clock read at once must show the PC's time.
  const double before = clock_.StopwatchMs();
  const qint64 pcMs = clock_.Now().toMSecsSinceEpoch();
  TSystemTime back{};
  const bool read = ReadTime(kCurrent, back, true);
  // The read-back may lead the PC time taken before it by at most the exchange's duration plus
  // kAgreeMs, and may lag it by at most kAgreeMs. Example: a 40 ms exchange accepts ahead values
  // from -500 to 540 ms.
  const double exchange = clock_.StopwatchMs() - before;
  const double ahead = static_cast<double>(LocalMs(back) - pcMs);
  if (!read || ahead < -kAgreeMs || ahead > exchange + kAgreeMs)
    outcome.Fail().Error(TextWriteCheckFailed(Utf8(rk3743texts::kTimeCaption)));
  // Runs whatever the check gave, so `times` is refreshed after a failed check too; this Read's
  // own result is not merged into the outcome.
  Read(times, true);
  return outcome;
}

}  // namespace morvell
