// The fault curve viewer's engine: the buffer count and the capacity it
// gives, one buffer read block by block (20 samples each) with retries and a
// stop between blocks, the device state (another reader, recording stopped),
// the stopped buffers, resuming the recording, and the samples decoded with
// their markers. Runs on the worker; reports through its outcomes and the
// context, never touches a widget.
#pragma once

#include "core/enginecontext.h"
#include "io4710.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvell {

inline constexpr int kCurveBlockSamples = 20;
inline constexpr int kCurveStoreBlocks = 2184;
inline constexpr int kCurveMinRecords = 80;
inline constexpr int kCurveMaxRecords = 43680;
inline constexpr int kCurveWindow = 80;       // samples the charts show at once
inline constexpr int kCurveMaxBuffer = 7;
inline constexpr int kCurveBlockTries = 3;
inline constexpr int kCurveBlockPauseMs = 10;
inline constexpr int kCurveResumePauseMs = 500;
inline constexpr int kCurveMarkerPoints = 4;  // a marker sample and the three after it
inline constexpr int kCommandCurveSettings = 34;

// Byte 1 of the device state (ipcGetSensorState).
inline constexpr uint8_t kStateReadingBusy = 0x40;       // another controller reads the data
inline constexpr uint8_t kStateRecordingStopped = 0x80;  // curve recording stopped
// The bytes of ipcGetExtendCurveParam.
inline constexpr int kExtendedCurrentBuffer = 0;
inline constexpr int kExtendedStoppedBuffers = 1;

// The most records a device with `buffers` curve buffers holds per buffer
// (2184 div buffers blocks of 20; 43680 for 0).
int CurveCapacity(int buffers);
// Whole blocks of 20 in a record count.
int CurveBlocks(int records);
int ClampRecordCount(int records);
int ClampBufferNumber(int buffer);
// A marker sample has bits 14 and 15 of voltage A unlike: true for one, and
// bit 14 is then made equal to bit 15.
bool TakeCurveMarker(uint8_t* sample);

struct TCurveData {
  std::vector<uint8_t> raw;        // the samples read, markers normalised
  std::vector<TRealCurve> values;  // amperes and volts
  std::vector<int> markers;        // samples that were markers
  int Count() const { return static_cast<int>(values.size()); }
};

// Decodes `raw` (whole samples of 12 bytes) with the identity; takes the markers.
TCurveData DecodeCurve(std::vector<uint8_t> raw, const TSensorType& identity);

// A read: its outcome (a block that failed, or a stop, shows nothing), the
// samples on success and the indicators read with it.
struct TCurveReadResult {
  TEngineOutcome outcome;
  TCurveData data;
  std::optional<std::array<uint8_t, 2>> state;
  std::optional<std::array<uint8_t, 3>> extended;
};

// A resume: its outcome (the information that it runs again, or the error)
// and the indicators read after it.
struct TCurveResumeResult {
  TEngineOutcome outcome;
  std::optional<std::array<uint8_t, 2>> state;
  std::optional<std::array<uint8_t, 3>> extended;
};

class TCurveReader {
 public:
  void SetDevice(io_handle_t channel, int address);
  int Address() const { return address_; }

  // Command 34: the number of curve buffers.
  TEngineOutcome ReadBufferCount(std::optional<int>& count) const;
  // Reads CurveBlocks(records) blocks of `buffer` into a buffer of its own.
  TCurveReadResult Read(int records, int buffer, const TEngineContext& steps) const;
  // The identity (which must answer) and the extended curve parameters.
  TEngineOutcome ReadStoppedBuffers(std::optional<std::array<uint8_t, 3>>& extended) const;
  // Resumes recording, then, after a pause, checks that the state says it runs.
  TCurveResumeResult Resume(const TEngineContext& steps) const;

 private:
  std::optional<std::array<uint8_t, 2>> ReadState() const;
  std::optional<std::array<uint8_t, 3>> StoppedBuffers() const;

  io_handle_t channel_ = IO4710_NO_CHANNEL;
  int address_ = 0;
};

// The report: one line per sample, "%f\t%f\t%f\t%f\t%f\t%f\n" with the
// currents and the voltages of phases A, B, C (C locale). False when the
// file could not be written.
bool WriteCurveReport(const QString& path, const std::vector<TRealCurve>& values);
// The samples as CSV: a header row, then the sample number and the six values.
bool WriteCurveCsv(const QString& path, const std::vector<TRealCurve>& values);

}  // namespace morvell
