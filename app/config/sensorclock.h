// The transducer's clock against the PC's: the read timed to a whole PC
// second (current time, season record, power-on and power-off times), the
// clock set so that the new time arrives on the next whole second, and a
// hand-typed season record written and read back. Runs on a worker; every
// failure comes back as the text to show, an empty text meaning success.
#pragma once

#include "config/pcclock.h"
#include "io4710/timeconv.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace morvell {

struct TClockReading {
  TSystemTime pcTime{};      // the whole second the device's time was read at
  TSystemTime deviceTime{};
  TSystemTime powerOn{};
  TSystemTime powerOff{};
  TSensorSeason pcSeason{};
  TSensorSeason deviceSeason{};
};

struct TClockReadResult {
  QString error;  // empty: read
  TClockReading reading;
};

// The window's value texts by control name: LabelSysTime, LabelSenTime,
// SystemSummer, SystemWinter, SensorSummer, SensorWinter, LabelPowerON,
// LabelPowerOFF, DiffTime.
QMap<QString, QString> ClockLabelTexts(const TClockReading& reading);

class TSensorClock {
 public:
  static constexpr int kBroadcastAddress = 0xFF;

  TSensorClock(int32_t channel, int address, TPcClock& clock = SystemPcClock());

  // Checked while waiting for a whole second: true ends the wait, and the
  // read or set fails.
  void SetStopped(std::function<bool()> stopped) { stopped_ = std::move(stopped); }

  // The read; `pcSeason` is the PC's rule shown beside the device's.
  TClockReadResult Read(const TSensorSeason& pcSeason);

  // The set: unless `broadcast`, the season record is written and read back;
  // then, to the device or the broadcast address, the time password when one
  // is given, and the next whole second sent so that it arrives on it. The
  // set has no answer: the device's clock is read back and must agree.
  QString SetTime(const TSensorSeason& season, bool broadcast, std::optional<uint32_t> password);

  // A hand-typed season record written, read back after 200 ms and compared.
  QString WriteSeasonChecked(const TSensorSeason& season);

 private:
  bool Stopped() const { return stopped_ && stopped_(); }
  // The device's clock, read at once, agrees with the PC's.
  bool ClockAgrees();

  int32_t channel_;
  int address_;
  TPcClock& clock_;
  std::function<bool()> stopped_;
};

}  // namespace morvell
