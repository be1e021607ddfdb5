// The averaged-data log's engine: one transducer read a number of times (21
// quantities each), the averages appended per phase as a text table to the
// log file, and a new log file begun with a device header. Runs on the
// worker; reports through its outcomes and the context.
#pragma once

#include "core/requestpause.h"

#include "core/enginecontext.h"
#include "io4710.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <mutex>
#include <string>

namespace morvell {

// One sample, in this order.
enum TDataValue {
  kCurrentA = 0, kCurrentB, kCurrentC,
  kVoltageA, kVoltageB, kVoltageC,
  kActiveA, kActiveB, kActiveC,
  kReactiveA, kReactiveB, kReactiveC,
  kFrequency,
  kLineAB, kLineBC, kLineCA,
  kApparentA, kApparentB, kApparentC,
  kActiveSum, kReactiveSum,
  kDataValueCount
};
using TDataSample = std::array<double, kDataValueCount>;

inline constexpr int kDataReadTries = 4;
inline constexpr int kDataSamplePauseMs = 50;
inline constexpr int kDataFailurePauseMs = 500;
inline constexpr int kDataRequestPauseMs = 1;


// "4710-17" from model 0x4710 and variant 0x17 (the first 8 characters).
std::string DeviceText(const TSensorType& identity);
// Input type × 10 + supply kind.
uint32_t RevisionNumber(const TSensorType& identity);
// "MediumPhaseData" + day_month_year + "!" + hour#minute#second#millisecond + ".txt".
QString LogFileName(const QDateTime& local);

// A run: its outcome (a stop by the user shows nothing), the good samples
// read and their averages.
struct TDataLogRun {
  TEngineOutcome outcome;
  int samples = 0;
  TDataSample averages{};
};

class TDataLogEngine {
 public:
  void SetDevice(io_handle_t channel, int address, const TSensorType& identity);
  // Reads the device's identity and takes the device; the system's box
  // "Тип устройства не получен" when it does not answer.
  TEngineOutcome Open(io_handle_t channel, int address);
  const TSensorType& Identity() const { return identity_; }

  // One sample; false when it failed.
  bool ReadSample(TDataSample& out) const;
  // Reads max(count, 1) samples, averages them and appends the three phase
  // rows to `fileName` with the decimal separator `decimal`. Stops between
  // samples when asked; nothing is written then or after a failed sample.
  TDataLogRun Run(int count, const std::string& fileName, char decimal, const TEngineContext& steps) const;
  // Begins the log `fileName`: date and time of `local`, the device table,
  // the phase table's header line; the file's error when not written.
  TEngineOutcome WriteHeader(const std::string& fileName, const QDateTime& local, char decimal) const;

 private:
  bool ReadPrecise(TDataSample& out) const;
  bool ReadIntegrated(TDataSample& out) const;
  bool ReadSums(TDataSample& out) const;

  io_handle_t channel_ = IO4710_NO_CHANNEL;
  int address_ = 0;
  TSensorType identity_{};
};

// Appends the phase rows of `averages` to `fileName`; false when not written.
bool AppendAverages(const std::string& fileName, const TDataSample& averages, char decimal);

}  // namespace morvell
