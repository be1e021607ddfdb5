/*
 * Times a transducer's clock output on bit 3 of LPT1's status register. For each calibrator from 0
 * to 6 it selects the calibrator, waits a second in 250 ms steps while checking for a stop, aligns
 * to one falling edge, then times 65535 more falling edges and reports a line. WaitLevel polls
 * without pausing and checks the stop flag and the silence limit only every 256 polls. The first
 * failure ends the whole measurement, with its reason in the returned state.
 */
#include "production/rtc/printerclock.h"

#include <chrono>

#include "core/fixedpause.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "production/productiontexts.h"
#include "production/rtc/rtccalibration.h"

namespace morvell {
namespace {

constexpr int kLpt = 1;
constexpr uint8_t kClockBit = 0x08;
constexpr int kCalibratorsMeasured = 7;
constexpr int kPeriods = 65535;
constexpr double kNominalHz = 4096;
constexpr double kSilentSeconds = 1.0;
constexpr int kStopCheckEvery = 256;

// Waits until the line reads `level`; false when stopped, silent or unreadable (`end` says which).
bool WaitLevel(TEdgeSource& edges, bool level, const std::atomic<bool>& stop, TPrinterClockEnd& end) {
  // The time is taken once per wait, so a line that stays at one level for more than a second ends
  // with NoEdge. The check also runs on the very first poll.
  const double since = edges.Now();
  for (int n = 0;; ++n) {
    const auto now = edges.Level();
    // The comma expression records the reason in end, then returns false.
    if (!now) return end = TPrinterClockEnd::NoPort, false;
    if (*now == level) return true;
    if (n % kStopCheckEvery == 0) {
      if (stop.load()) return end = TPrinterClockEnd::Stopped, false;
      if (edges.Now() - since > kSilentSeconds) return end = TPrinterClockEnd::NoEdge, false;
    }
  }
}

// A falling edge is waiting for high and then for low, so the call returns just after the line
// drops.
bool FallingEdge(TEdgeSource& edges, const std::atomic<bool>& stop, TPrinterClockEnd& end) {
  return WaitLevel(edges, true, stop, end) && WaitLevel(edges, false, stop, end);
}

}  // namespace

TPrinterPortEdges::~TPrinterPortEdges() { printerStatusClose(kLpt); }

std::optional<bool> TPrinterPortEdges::Level() {
  uint8_t status = 0;
  if (printerStatusRead(kLpt, &status) != 1) return std::nullopt;
  return (status & kClockBit) != 0;
}

double TPrinterPortEdges::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QString PrinterClockLine(int calibrator, double seconds) {
  // For example, 15.99 s gives 65536 / 15.99 ≈ 4098.56 Hz, which is 0.0625% above 4096. 16 s gives
  // exactly 0%.
  const double rate = (kPeriods + 1) / seconds;
  // Numbers use up to 15 significant digits.
  auto number = [](double v) { return QString::number(v, 'g', 15); };
  return QLatin1Char(' ') + QString::number(calibrator) + QLatin1Char(';') + QString::number(kPeriods + 1) +
         QLatin1Char(';') + number(seconds) + QLatin1Char(';') + number(rate) + QLatin1Char(';') +
         number((rate - kNominalHz) * 100 / kNominalHz);
}

TPrinterClockEnd MeasurePrinterClock(int32_t channel, int address, TEdgeSource& edges, const std::atomic<bool>& stop,
                                     const std::function<void(const QString&)>& line) {
  TPrinterClockEnd end = TPrinterClockEnd::Done;
  for (int i = 0; i < kCalibratorsMeasured; ++i) {
    // Its result is not checked, so a calibrator that fails to select is still timed.
    SelectCalibrator(channel, address, static_cast<uint8_t>(i));
    for (int waited = 0; waited < 1000; waited += 250) {
      if (stop.load()) return TPrinterClockEnd::Stopped;
      FixedPause(250);
    }
    // The first edge fixes the start time, so timing begins exactly on an edge.
    if (!FallingEdge(edges, stop, end)) return end;
    const double start = edges.Now();
    for (int n = 0; n < kPeriods; ++n)
      if (!FallingEdge(edges, stop, end)) return end;
    line(PrinterClockLine(i, edges.Now() - start));
  }
  return end;
}

QString PrinterClockEndText(TPrinterClockEnd end) {
  switch (end) {
    case TPrinterClockEnd::NoEdge: return Utf8(servicetexts::kPrinterNoEdge);
    case TPrinterClockEnd::NoPort: return Utf8(servicetexts::kPrinterNoPort);
    default: return {};
  }
}

}  // namespace morvell
