// The reference readings that run beside an adjustment pass: a thread of
// the pass's own sums the reference instrument's values (or, for source 2,
// a reference transducer's) until the pass stops it, then averages them.
#pragma once

#include <atomic>
#include <optional>
#include <thread>

#include "production/coefficients/passformulas.h"
#include "io4710.h"

namespace morvell {

enum class TReferenceSource { None = 0, Instrument = 1, Transducer = 2 };

class TReferenceReading {
 public:
  // `source` and the reference transducer's `address` as the settings give them.
  TReferenceReading(TReferenceSource source, int address) : source_(source), address_(address) {}
  ~TReferenceReading() { Stop(); }
  TReferenceReading(const TReferenceReading&) = delete;
  TReferenceReading& operator=(const TReferenceReading&) = delete;

  // Mode 1 range 1, 2 range 2, 3 the phase pass. Nothing runs without a source.
  void Start(int mode);
  // Stops the thread, joins it and returns the averages; none without a source.
  std::optional<TReferenceAverages> Stop();

 private:
  void ReadInstrument(int mode);
  void ReadTransducer();

  TReferenceSource source_;
  int address_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  TReferenceAverages sums_;
  bool running_ = false;
};

// The data block of mask 0x38: current, voltage, active and reactive power per phase.
std::optional<TDeviceAverages> ReadMaskPhases(int32_t channel, int address);
// One reading of a transducer's phases as a pass takes it: command 47 for
// phase-tuning devices, else the data block of mask 0x38.
std::optional<TDeviceAverages> ReadDevicePhases(int32_t channel, int address, const TSensorType& identity);
// The frequency of the data block of mask 0x80.
std::optional<double> ReadDeviceFrequency(int32_t channel, int address, const TSensorType& identity);

}  // namespace morvell
