/*
 * Reads and sets a transducer's clock against the PC's over one channel and address, and builds
 * the window's value texts from a reading. Read and SetTime both wait for a send instant from
 * WaitForSendInstant, with the lead time taken from the channel speed and Stopped as the way out.
 * They then talk to the device step by step, and the first step that fails returns its clocktexts
 * message. A set is confirmed only by ClockAgrees reading the device's clock back. The TPcClock
 * reference supplies the pauses, the stopwatch and the current time, so it must outlive the
 * object.
 */
#include "config/sensorclock.h"

#include "config/clockrules.h"
#include "config/clocktexts.h"
#include "core/displayformat.h"
#include "core/utf8text.h"
#include "io4710.h"

#include <cstring>

namespace morvell {

namespace {

// The longest date-time text the window shows.
constexpr int kDateTimeCapacity = 63;
// Pause after each successful read step and before a set is read back, so exchanges on the line do
// not follow each other at once.
constexpr double kStepPauseMs = 50;
// Wait between writing the season record and reading it back for comparison.
constexpr double kSeasonPauseMs = 200;
// How far the clock read back after a set may stray beyond the exchange's time.
constexpr double kAgreeMs = 250;

// An empty text stands in whenever the formatter returns no value.
QString DateTimeMs(TSystemTime t) { return LongDateTimeMs(t, kDateTimeCapacity).value_or(QString()); }
QString DateTime(TSystemTime t) { return LongDateTime(t, kDateTimeCapacity).value_or(QString()); }

// Compares the two records byte for byte over their whole size, not field by field.
bool SameSeason(const TSensorSeason& a, const TSensorSeason& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

QMap<QString, QString> ClockLabelTexts(const TClockReading& r) {
  QMap<QString, QString> texts;
  texts.insert(QStringLiteral("LabelSysTime"), DateTimeMs(r.pcTime));
  texts.insert(QStringLiteral("LabelSenTime"), DateTimeMs(r.deviceTime));
  const auto pc = SeasonTexts(r.pcSeason, false);
  texts.insert(QStringLiteral("SystemSummer"), pc.first);
  texts.insert(QStringLiteral("SystemWinter"), pc.second);
  const auto device = SeasonTexts(r.deviceSeason, true);
  texts.insert(QStringLiteral("SensorSummer"), device.first);
  texts.insert(QStringLiteral("SensorWinter"), device.second);
  texts.insert(QStringLiteral("LabelPowerON"), DateTime(r.powerOn));
  texts.insert(QStringLiteral("LabelPowerOFF"), DateTime(r.powerOff));
  texts.insert(QStringLiteral("DiffTime"), DifferenceText(r.pcTime, r.deviceTime));
  return texts;
}

TSensorClock::TSensorClock(int32_t channel, int address, TPcClock& clock)
    : channel_(channel), address_(address), clock_(clock) {}

TClockReadResult TSensorClock::Read(const TSensorSeason& pcSeason) {
  TClockReadResult result;
  TClockReading& r = result.reading;
  r.pcSeason = pcSeason;
  // An empty result, meaning the wait ended without a send instant, is treated like a failed
  // device read. The current time is requested right after the wait, so the device's time and the
  // PC's whole second belong together.
  const auto pcTime = WaitForSendInstant(clock_, LeadTimeMs(comGetSpeed(channel_)), [this] { return Stopped(); });
  // Short-circuit: the device is asked only when the wait produced a time, and both failures share
  // one message.
  if (!pcTime || ipcGetTimeCurrent(channel_, address_, &r.deviceTime) != 1) {
    result.error = Utf8(clocktexts::kCurrentTimeNotRead);
    return result;
  }
  // The PC time is stored only after the device's time came back.
  r.pcTime = *pcTime;
  if (ipcGetSeason(channel_, address_, &r.deviceSeason) != 1) {
    result.error = Utf8(clocktexts::kSeasonNotRead);
    return result;
  }
  clock_.Sleep(kStepPauseMs);
  if (ipcGetTimePowerON(channel_, address_, &r.powerOn) != 1) {
    result.error = Utf8(clocktexts::kPowerOnNotRead);
    return result;
  }
  clock_.Sleep(kStepPauseMs);
  if (ipcGetTimePowerOFF(channel_, address_, &r.powerOff) != 1) {
    result.error = Utf8(clocktexts::kPowerOffNotRead);
    return result;
  }
  clock_.Sleep(kStepPauseMs);
  // On success result.error stays empty, which callers take as "read".
  return result;
}

QString TSensorClock::SetTime(const TSensorSeason& season, bool broadcast, std::optional<uint32_t> password) {
  // With broadcast every exchange below goes to kBroadcastAddress (0xFF) instead of the device's
  // own address.
  const int address = broadcast ? kBroadcastAddress : address_;
  if (!broadcast) {
    // Same write, pause, read-back and comparison as WriteSeasonChecked; here `address` equals
    // address_.
    if (ipcSetSeason(channel_, address, &season) != 1) return Utf8(clocktexts::kSeasonNotSet);
    clock_.Sleep(kSeasonPauseMs);
    TSensorSeason back{};
    if (ipcGetSeason(channel_, address, &back) != 1) return Utf8(clocktexts::kSeasonNotSet);
    if (!SameSeason(back, season)) return Utf8(clocktexts::kSeasonMismatch);
  }
  // The password command is sent only when a password is given. If it fails, the time is not sent
  // at all.
  if (password && ipcPresetTimePassword(channel_, address, *password) != 1) return Utf8(clocktexts::kTimeNotSet);
  const auto time = WaitForSendInstant(clock_, LeadTimeMs(comGetSpeed(channel_)), [this] { return Stopped(); });
  // &*time passes a pointer to the value held by the optional.
  if (!time || ipcSetTime(channel_, address, &*time) != 1) return Utf8(clocktexts::kTimeNotSet);
  // The set has no answer: the clock is read back and must show the PC's time.
  clock_.Sleep(kStepPauseMs);
  // ClockAgrees always reads address_, so after a broadcast set it checks only this object's own
  // device.
  return ClockAgrees() ? QString() : Utf8(clocktexts::kTimeNotSet);
}

bool TSensorClock::ClockAgrees() {
  // The stopwatch readings bracket the PC time and the device read, which measures how long the
  // exchange took.
  const double before = clock_.StopwatchMs();
  const TSystemTime pc = SystemTimeOf(clock_.Now());
  TSystemTime device{};
  if (ipcGetTimeCurrent(channel_, address_, &device) != 1) return false;
  const double exchange = clock_.StopwatchMs() - before;
  const uint32_t pcSeconds = SystimeToTimestam2000WithOutDST(&pc);
  const uint32_t deviceSeconds = SystimeToTimestam2000WithOutDST(&device);
  if (pcSeconds == IO_TIMESTAMP_INVALID || deviceSeconds == IO_TIMESTAMP_INVALID) return false;
  // Difference in ms, device minus PC. Example: PC 10:00:00.900 and device 10:00:01.050 give 1 s ×
  // 1000 + 50 − 900 = 150 ms.
  const double ahead = (static_cast<double>(deviceSeconds) - pcSeconds) * 1000.0 + device.wMilliseconds -
                       pc.wMilliseconds;
  // The device may be up to 250 ms behind, or ahead by the exchange time plus 250 ms, because its
  // time may be read late in the exchange. Example: an 80 ms exchange accepts −250..330 ms, so 150
  // passes.
  return ahead >= -kAgreeMs && ahead <= exchange + kAgreeMs;
}

// Always talks to address_; there is no broadcast variant.
QString TSensorClock::WriteSeasonChecked(const TSensorSeason& season) {
  if (ipcSetSeason(channel_, address_, &season) != 1) return Utf8(clocktexts::kSeasonNotSet);
  clock_.Sleep(kSeasonPauseMs);
  TSensorSeason back{};
  if (ipcGetSeason(channel_, address_, &back) != 1) return Utf8(clocktexts::kSeasonNotSet);
  if (!SameSeason(back, season)) return Utf8(clocktexts::kSeasonMismatch);
  return {};
}

}  // namespace morvell
