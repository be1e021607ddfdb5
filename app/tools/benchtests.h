// The bench test loops of the test window, without widgets: each runs on the
// worker until its context is stopped (pauses through the context, so a stop
// ends it within a second) and reports as it goes.
//
// - the channel test: the address answering at the broadcast address, pass
//   after pass, with the pause "SleepRead" + 10 ms;
// - the internal data test: the first device answering at addresses 1..10,
//   then 10 (kind 0x01) or 14 reads of its internal data of the chosen kind
//   into "DataXXX.txt", ended by the first failed read;
// - the command 18 loop: 40 bytes from address 0 every 100 ms;
// - the calibrator: command 41 selects calibrator 5 of the device at 1.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace morvell {

class TWorkerContext;

struct TLoopCounts {
  int passes = 0;
  int failures = 0;
  int address = -1;  // channel test: the address of the last pass
};
using TLoopReport = std::function<void(const TLoopCounts&)>;

void RunChannelTest(int32_t channel, TWorkerContext& context, const TLoopReport& report);
void RunCommand18Loop(int32_t channel, TWorkerContext& context, const TLoopReport& report);

// The internal data kinds of the kind buttons, and the reads of each.
inline constexpr uint8_t kInsideDataKinds[7] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40};
int InsideDataReads(uint8_t kind);
// "Run %.2d-%.2X: ", the eight bytes as "%.2X, ", "End\n".
QString InsideDataLine(int run, uint8_t kind, const uint8_t* bytes8);

struct TInsideDataOutcome {
  int address = 0;  // the device found, 0 none
  int reads = 0;    // reads written to the file
  int errors = 0;
  QString message;  // a failure to show
};
// Writes the file at `path` (replaced); `activity` is told the busy text.
TInsideDataOutcome RunInsideDataTest(int32_t channel, uint8_t kind, const QString& path, TWorkerContext& context,
                                     const std::function<void(const QString&)>& activity = {});

// True when the device at 1 took calibrator 5.
bool SelectBenchCalibrator(int32_t channel);

}  // namespace morvell
