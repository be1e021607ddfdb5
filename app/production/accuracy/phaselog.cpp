/*
 * Reads a device's phase or frequency values, runs a timed reading loop, and writes the readings
 * as tab-separated text. DevicePhaseLogRead builds a read function that RunPhaseLog calls once per
 * interval; the loop takes its clock as a parameter, and TSteadyPhaseLogClock gives real time.
 * WritePhaseLog appends a header and one line per reading to a file named by PhaseLogFileName.
 */
#include "production/accuracy/phaselog.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/displayformat.h"
#include "core/utf8text.h"
#include "production/accuracy/accuracytexts.h"

namespace morvell {
namespace {

// The masks passed to the device reads for the phase and the frequency log.
constexpr uint32_t kPhaseMask = 0x3F;
constexpr uint32_t kFrequencyMask = 0x80;

}  // namespace

double TSteadyPhaseLogClock::NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TSteadyPhaseLogClock::WaitUntil(double deadlineMs) {
  // Sleeps until a millisecond before the deadline, then spins; deadline 1000 at time 800 sleeps
  // 199 ms and spins the rest.
  const double sleepMs = deadlineMs - NowMs() - 1;
  if (sleepMs > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(sleepMs));
  while (NowMs() < deadlineMs) {
  }
}

TPhaseLogRead DevicePhaseLogRead(int32_t channel, int address, const TSensorType& identity, TPhaseLogKind kind) {
  return [channel, address, identity, kind]() -> std::optional<std::vector<double>> {
    const uint32_t mask = kind == TPhaseLogKind::Phase ? kPhaseMask : kFrequencyMask;
    const int32_t size = _datGetDataSize(mask, &identity);
    // A size of zero or less gives no reading.
    if (size <= 0) return std::nullopt;
    std::vector<uint8_t> raw(static_cast<size_t>(size));
    if (ipcGetData(channel, address, mask, raw.data(), size) != 1) return std::nullopt;
    // The raw bytes are decoded into the real-value layout for the same mask.
    std::vector<uint8_t> decoded(static_cast<size_t>(datGetRealDataSize(mask)));
    if (datGetTrueData(decoded.data(), raw.data(), mask, &identity) != 1) return std::nullopt;
    if (kind == TPhaseLogKind::Frequency) {
      TRealStatus status;
      // Only the frequency of the decoded status is logged, one value per reading.
      std::memcpy(&status, decoded.data(), sizeof status);
      return std::vector<double>{status.frequency};
    }
    // Six phase records: two sets of phases A, B and C.
    TRealPhase phases[6];
    std::memcpy(phases, decoded.data(), sizeof phases);
    std::vector<double> values;
    // Per set: current A, B, C, then voltage, active and reactive power, 24 values in the order of
    // kPhaseColumns.
    for (int set = 0; set < 2; ++set)
      for (double TRealPhase::*q : {&TRealPhase::current, &TRealPhase::voltage, &TRealPhase::active, &TRealPhase::reactive})
        for (int p = 0; p < 3; ++p) values.push_back(phases[3 * set + p].*q);
    return values;
  };
}

TPhaseLogRun RunPhaseLog(const TPhaseLogRead& read, double intervalMs, double runSeconds, const std::atomic<bool>& stop,
                         TPhaseLogClock& clock) {
  TPhaseLogRun run;
  double elapsed = 0;
  std::optional<double> previousStart;
  // The loop ends on stop, at kPhaseLogCapacity readings, or when the planned time reaches the run
  // time; elapsed counts intervals, not clock time, so 200 ms over 10 s gives at most 50 passes.
  while (!stop.load() && static_cast<int>(run.readings.size()) < kPhaseLogCapacity && elapsed < runSeconds * 1000) {
    const double start = clock.NowMs();
    // The gap is measured between reading starts, so failed reads count toward it too.
    if (previousStart) run.longestGapMs = std::max(run.longestGapMs, start - *previousStart);
    previousStart = start;
    // A failed read adds no line.
    if (auto values = read()) run.readings.push_back(std::move(*values));
    // The deadline counts from this start, so a slow read shortens the wait, and one longer than
    // the interval does not wait.
    clock.WaitUntil(start + intervalMs);
    elapsed += intervalMs;
  }
  return run;
}

QByteArray PhaseLogHeader(TPhaseLogKind kind) {
  QByteArray header;
  // The frequency log has one column.
  if (kind == TPhaseLogKind::Frequency) return QByteArray(accuracytexts::kFrequencyKind) + "\t \n";
  for (const char* name : accuracytexts::kPhaseColumns) header += QByteArray(name) + '\t';
  return header + " \n";
}

QByteArray PhaseLogLine(const std::vector<double>& values) {
  QByteArray line;
  // Each value is followed by a tab; the line ends with a space and a newline.
  for (double v : values) line += FormatC("%3.3f", v).toUtf8() + '\t';
  return line + " \n";
}

QString PhaseLogFileName(TPhaseLogKind kind, const QDateTime& now) {
  QString stamp = now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  // Dots, spaces, colons and slashes all become underscores, so the name has no path separators.
  for (QChar c : {QLatin1Char('.'), QLatin1Char(' '), QLatin1Char(':'), QLatin1Char('/')}) stamp.replace(c, QLatin1Char('_'));
  return Utf8(kind == TPhaseLogKind::Phase ? accuracytexts::kPhaseLogName : accuracytexts::kFreqLogName) + stamp +
         QStringLiteral(".txt");
}

bool WritePhaseLog(const QString& path, TPhaseLogKind kind, const TPhaseLogRun& run) {
  QFile file(path);
  // Append: a file that already exists gets another header and the new lines after its content.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  if (file.write(PhaseLogHeader(kind)) < 0) return false;
  for (const auto& values : run.readings)
    if (file.write(PhaseLogLine(values)) < 0) return false;
  // The result is that of flush; the file closes when the QFile is destroyed.
  return file.flush();
}

}  // namespace morvell
