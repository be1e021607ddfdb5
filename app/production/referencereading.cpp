/*
 * Collects reference measurements on a separate thread and averages them. Start launches a thread
 * that runs ReadInstrument or ReadTransducer, depending on the source, and both add into sums_.
 * Stop sets stop_, joins the thread and divides the sums by their count. sums_ is written only by
 * the thread and read only after the join. The free functions read a transducer's per-phase
 * current, voltage, active and reactive power, and its frequency, through the io library;
 * ReadTransducer uses them.
 */
#include "production/referencereading.h"

#include <chrono>
#include <cmath>

#include "channels/channelslots.h"
#include "core/applogline.h"
#include "core/littleendian.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "production/coefficients/coefficienttexts.h"
#include "production/coefficients/startcoefficients.h"
#include "production/reference/referenceerror.h"
#include "production/reference/referencereadings.h"
#include "production/referencesetup.h"

namespace morvell {
namespace {

constexpr int kPreciseCommand = 47;
constexpr uint32_t kPhaseMask = 0x38;
constexpr uint32_t kFrequencyMask = 0x80;
// The number of readings ReadTransducer adds once it is told to stop.
constexpr int kTransducerReadings = 4;
constexpr uint32_t kTransducerSpeed = 19200;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kKindRetryMs = 200;

void Log(const QString& line) { AppendLogLine(line, Utf8(coefficienttexts::kAdjustLog)); }

}  // namespace

// A nonzero sampling rate selects command 47 with parameter 1. Its 36-byte answer holds 12 bytes
// per phase: 24-bit current and voltage, then signed 24-bit active and reactive power. For
// example, phase 2 reads bytes 24..35 into v[8..11]. Any other device falls back to the 0x38 mask
// block.
std::optional<TDeviceAverages> ReadDevicePhases(int32_t channel, int address, const TSensorType& identity) {
  TDeviceAverages d;
  if (SamplingRate(identity) != 0) {
    uint8_t parameters[9] = {1};
    uint8_t answer[36] = {};
    if (ipcCmdRun(channel, address, kPreciseCommand, parameters, answer, sizeof answer, 0, 0) != 1) return std::nullopt;
    for (int p = 0; p < 3; ++p) {
      const uint8_t* r = answer + 12 * p;
      d.v[static_cast<size_t>(4 * p)] = datGetTrueCurrent05(LoadLe24(r));
      d.v[static_cast<size_t>(4 * p + 1)] = datGetTrueVoltage05(LoadLe24(r + 3));
      d.v[static_cast<size_t>(4 * p + 2)] = datGetTruePowerActive05(LoadLeS24(r + 6));
      d.v[static_cast<size_t>(4 * p + 3)] = datGetTruePowerReactive05(LoadLeS24(r + 9));
    }
    return d;
  }
  return ReadMaskPhases(channel, address);
}

// Each phase takes 8 bytes of 16-bit fields, in the same order and the same v[4p..4p+3] slots as
// command 47. Any result other than 1 from the library gives nullopt.
std::optional<TDeviceAverages> ReadMaskPhases(int32_t channel, int address) {
  uint8_t data[24] = {};
  if (ipcGetData(channel, address, kPhaseMask, data, sizeof data) != 1) return std::nullopt;
  TDeviceAverages d;
  for (int p = 0; p < 3; ++p) {
    const uint8_t* r = data + 8 * p;
    d.v[static_cast<size_t>(4 * p)] = datGetTrueCurrent(LoadLe16(r));
    d.v[static_cast<size_t>(4 * p + 1)] = datGetTrueVoltage(LoadLe16(r + 2));
    d.v[static_cast<size_t>(4 * p + 2)] = datGetTruePowerActive(LoadLeS16(r + 4));
    d.v[static_cast<size_t>(4 * p + 3)] = datGetTruePowerReactive(LoadLeS16(r + 6));
  }
  return d;
}

std::optional<double> ReadDeviceFrequency(int32_t channel, int address, const TSensorType& identity) {
  uint8_t data[10] = {};
  if (ipcGetData(channel, address, kFrequencyMask, data, sizeof data) != 1) return std::nullopt;
  // Only the first two of the ten bytes are used.
  return datGetTrueFreq(LoadLe16(data), &identity);
}

// Stop runs first, which joins any previous thread and discards its averages, so two threads never
// share sums_. With source None nothing starts and running_ stays false, so a later Stop returns
// nullopt. The destructor's Stop joins the thread before the members that the captured this refers
// to are destroyed.
void TReferenceReading::Start(int mode) {
  Stop();
  if (source_ == TReferenceSource::None) return;
  sums_ = {};
  stop_ = false;
  running_ = true;
  thread_ = std::thread([this, mode] {
    if (source_ == TReferenceSource::Instrument)
      ReadInstrument(mode);
    else
      ReadTransducer();
  });
}

void TReferenceReading::ReadInstrument(int mode) {
  TStoredReferenceSettings settings;
  // The context receives &stop_ as its cancel flag, so a Stop can also interrupt operations inside
  // the context.
  TReferenceContext context = ProgramReferenceContext(settings, &stop_);
  try {
    int kind = 0;
    while (kind == 0 && !stop_.load()) {
      try {
        // The kind is queried again, about every 200 ms, while the query throws or returns 0. The
        // wait is split into 10 ms steps so that a stop is noticed quickly. Stopping here leaves
        // sums_.kind and sums_.count at 0.
        kind = QueryReferenceKind(context);
      } catch (const TReferenceError&) {
        if (stop_.load()) return;
        for (int waited = 0; waited < kKindRetryMs && !stop_.load(); waited += 10)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    sums_.kind = kind;
    // Each reading adds phase A's voltage, current and angle, the frequency, and each phase's
    // active power, followed by a 5 ms pause. A TReferenceError from a reading ends the loop, and
    // the sums gathered so far stay.
    while (!stop_.load()) {
      const TReferenceValues v = ReadReferenceValues(context, kind, mode);
      sums_.voltage += v.phase[0].voltage;
      sums_.current += v.phase[0].current;
      for (size_t p = 0; p < 3; ++p) sums_.power[p] += v.phase[p].activePower;
      sums_.angle += v.phase[0].angle;
      sums_.frequency += v.frequency;
      sums_.count += 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  } catch (const TReferenceError&) {
    // The reading ends; the pass uses what was summed.
  }
}

void TReferenceReading::ReadTransducer() {
  // The reference transducer is on the instrument's port, at 19200 baud.
  const int32_t channel = OpenLooseChannel(settings::EnergyMonitorPort.Read(), kTransducerSpeed, IO_CANAL_DIRECT, IO_RTS_OFF);
  // A channel a slot holds is the program's working line: never retuned here.
  if (channel < 0 || channel == ChannelOf(ChannelA) || channel == ChannelOf(ChannelB)) {
    Log(Utf8(coefficienttexts::kInit) + QString::number(channel < 0 ? 0 : channel));
    return;
  }
  // A failed speed change is only logged, and reading goes on.
  if (comSetSpeed(channel, kTransducerSpeed) != 1) Log(Utf8(coefficienttexts::kSetSpeed) + QStringLiteral("0"));
  while (!stop_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  TSensorType identity{};
  if (ipcGetType(channel, address_, &identity) == 1) {
    for (int i = 0; i < kTransducerReadings; ++i) {
      // A failed read adds zeros and still counts towards the average.
      const TDeviceAverages d = ReadDevicePhases(channel, address_, identity).value_or(TDeviceAverages{});
      const double frequency = ReadDeviceFrequency(channel, address_, identity).value_or(0);
      sums_.current += d.Current(0);
      sums_.voltage += d.Voltage(0);
      for (int p = 0; p < 3; ++p) sums_.power[static_cast<size_t>(p)] += d.Active(p);
      sums_.frequency += frequency;
      // The angle is atan(Q/P) in degrees, and 0 when P is 0. For example, P = Q gives 45; the
      // result always lies between -90 and 90.
      sums_.angle += d.Active(0) == 0 ? 0 : std::atan(d.Reactive(0) / d.Active(0)) * kDegreesPerRadian;
      sums_.count += 1;
    }
  }
  // The channel is closed whether or not the identity was read.
  CloseLooseChannel(channel);
}

// Returns nullopt only when nothing is running. With a zero count the sums are returned undivided,
// which are all zero. kind is never divided. For example, voltage sums of 230 + 232 over a count
// of 2 give 231.
std::optional<TReferenceAverages> TReferenceReading::Stop() {
  if (!running_) return std::nullopt;
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  running_ = false;
  TReferenceAverages r = sums_;
  if (r.count != 0) {
    r.voltage /= r.count;
    r.current /= r.count;
    for (double& p : r.power) p /= r.count;
    r.angle /= r.count;
    r.frequency /= r.count;
  }
  return r;
}

}  // namespace morvell
