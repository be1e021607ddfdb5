// The phase data log: one device read as often as the interval allows for
// the run time (at most 50 000 readings), the longest time between the
// starts of two readings, and the log file with one line per reading.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "io4710.h"

namespace morvell {

enum class TPhaseLogKind { Phase = 0, Frequency = 1 };

inline constexpr int kPhaseLogCapacity = 50000;

// The monotonic time in ms and the wait to a deadline; tests give a fake.
class TPhaseLogClock {
 public:
  virtual ~TPhaseLogClock() = default;
  virtual double NowMs() = 0;
  // Waits until NowMs() reaches `deadlineMs`.
  virtual void WaitUntil(double deadlineMs) = 0;
};
// The steady clock: sleeps to a millisecond before the deadline, then spins the rest.
class TSteadyPhaseLogClock final : public TPhaseLogClock {
 public:
  double NowMs() override;
  void WaitUntil(double deadlineMs) override;
};

struct TPhaseLogRun {
  std::vector<std::vector<double>> readings;  // 24 values (phase) or 1 (frequency) each
  double longestGapMs = 0;
};

// The values of one reading, or none when the device did not answer.
using TPhaseLogRead = std::function<std::optional<std::vector<double>>()>;
// A device read with the data request: mask 0x3F (instantaneous and integrated
// phases, quantity by quantity) or mask 0x80 (the frequency).
TPhaseLogRead DevicePhaseLogRead(int32_t channel, int address, const TSensorType& identity, TPhaseLogKind kind);

TPhaseLogRun RunPhaseLog(const TPhaseLogRead& read, double intervalMs, double runSeconds, const std::atomic<bool>& stop,
                         TPhaseLogClock& clock);

QByteArray PhaseLogHeader(TPhaseLogKind kind);
QByteArray PhaseLogLine(const std::vector<double>& values);
// "PhaseLog" or "FreqLog", the date and time with ".", " ", ":" and "/" as "_", ".txt".
QString PhaseLogFileName(TPhaseLogKind kind, const QDateTime& now);
// The file written once, line by line; false when it cannot be written.
bool WritePhaseLog(const QString& path, TPhaseLogKind kind, const TPhaseLogRun& run);

}  // namespace morvell
