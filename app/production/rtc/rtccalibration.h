// The clock calibration's device sequences: finding the transducer and the
// frequency meter, measuring the clock with each of the eight calibrators,
// choosing and selecting the best, and the rate bytes of later programs.
// They run on a worker: waits go through the fixed pauses in slices that a
// stop ends within a second; what the window shows travels as events.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "io4710.h"
#include "production/rtc/rtcrecords.h"

namespace morvell {

struct TRtcEvent {
  enum TKind { Activity, Processing, Measured, Line, Sorted, Decided } kind;
  QString text;            // Activity, Line; Sorted: the chosen calibrator
  bool flag = false;       // Processing: busy; Measured: valid; Decided: accepted
  QStringList lines;       // Sorted: the list in its new order
};
using TRtcEvents = std::function<void(const TRtcEvent&)>;

struct TRtcPreparation {
  bool deviceFound = false;
  bool switched = false;  // the operator was asked to switch the converter to the generator
  bool generatorFound = false;
  bool Found() const { return deviceFound && generatorFound; }
};

struct TRtcRun {
  bool completed = false;  // every calibrator measured
  std::vector<TCalibrationRecord> records;  // sorted once complete
  std::optional<uint8_t> selected;          // the calibrator left selected after a plausible choice
};

// How a device calibrates its clock: by the eight calibrators (program
// versions below 10), by two rate bytes (from 10), or not at all.
enum class TRtcForm { Unsupported, Calibrators, RateBytes };
TRtcForm RtcCalibrationForm(const TSensorType& identity);

// Command 41: calibrator `n` selected (behind the write enable).
bool SelectCalibrator(int32_t channel, int address, uint8_t n);

enum class TRatesResult { Ok, WriteFailed, ReadFailed, Differ };
// Command 41 with [0x00, first, second] behind both pre-commands, then read
// back with [0x01] and compared.
TRatesResult WriteCalibrationRates(int32_t channel, int address, uint8_t first, uint8_t second);
QString RatesResultText(TRatesResult result);

class TRtcCalibration {
 public:
  TRtcCalibration(int32_t channel, int address, const std::atomic<bool>& stop, TRtcEvents events)
      : channel_(channel), address_(address), stop_(stop), events_(std::move(events)) {}

  // Finds the transducer (model 0x4710, variant 0x17) and, after the prompt
  // to switch the converter, the RK3791 at 0x80. A failure shows its message.
  TRtcPreparation Prepare();
  // Measures every calibrator, sorts, checks and selects the choice. Once the
  // converter was switched, every end asks to switch it back.
  TRtcRun Run(double constant, bool switched);

 private:
  // Waits `ms` in slices; false once stopped.
  bool Wait(int ms);
  void Emit(TRtcEvent::TKind kind, const QString& text = {}, bool flag = false);
  bool SwitchBack(bool switched);

  int32_t channel_;
  int address_;
  const std::atomic<bool>& stop_;
  TRtcEvents events_;
};

}  // namespace morvell
