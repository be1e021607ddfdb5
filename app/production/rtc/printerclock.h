// The bench measurement of a transducer's clock output on the printer
// port's status line (bit 3): for calibrators 0..6 the time of 65536
// periods, the rate and how far it is off 4096 Hz. The status line is read
// through an edge source: the printer port, or a fake in tests.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace morvell {

class TEdgeSource {
 public:
  virtual ~TEdgeSource() = default;
  // The clock line's level; none when the port cannot be read.
  virtual std::optional<bool> Level() = 0;
  // A monotonic time in seconds.
  virtual double Now() = 0;
};

// The status register of LPT1 through the library.
class TPrinterPortEdges final : public TEdgeSource {
 public:
  ~TPrinterPortEdges() override;
  std::optional<bool> Level() override;
  double Now() override;
};

enum class TPrinterClockEnd { Done, Stopped, NoEdge, NoPort };

// " i;65536;t;rate;percent" of one calibrator.
QString PrinterClockLine(int calibrator, double seconds);

// Selects each calibrator in turn (command 41), waits a second, times 65536
// falling edges and hands over its line. Ends early when stopped, when the
// line has not changed for a second, or when the port cannot be read.
TPrinterClockEnd MeasurePrinterClock(int32_t channel, int address, TEdgeSource& edges, const std::atomic<bool>& stop,
                                     const std::function<void(const QString&)>& line);
// The message for an early end; empty for Done and Stopped.
QString PrinterClockEndText(TPrinterClockEnd end);

}  // namespace morvell
