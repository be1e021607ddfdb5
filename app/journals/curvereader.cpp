/*
 * Implements the fault curve engine: size helpers turn buffer and record counts into whole
 * 20-sample blocks, Read checks the identity, the state and the buffer number, then pulls the
 * blocks one at a time with retries and pauses, and DecodeCurve strips the markers from voltage A
 * before converting the samples with the identity. Resume asks the device to restore recording and
 * confirms it through the state byte after a pause. The channel and address set by SetDevice are
 * the only state, and each method issues its own commands. The two writers format decoded values
 * into text files that replace the target only on commit.
 */
#include "journals/curvereader.h"

#include "core/littleendian.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "journals/curvetexts.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <charconv>

namespace morvell {
namespace {

// Bits 14 and 15 of the little-endian voltage A word that opens each sample; TakeCurveMarker
// compares them.
constexpr uint16_t kMarkerBit = 0x4000, kSignBit = 0x8000;

// "%f" in the C locale whatever the process's LC_NUMERIC.
QByteArray Fixed(double value) {
  // Big enough for the fixed form of any finite double (at most 309 integer digits, the point and
  // six decimals); on any error the text "nan" is written instead.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  return r.ec == std::errc() ? QByteArray(buf, static_cast<int>(r.ptr - buf)) : QByteArray("nan");
}

QByteArray Line(char separator, const char* end, const TRealCurve& v) {
  QByteArray line;
  // Column order is currents A, B, C then voltages A, B, C, the order the CSV header names.
  for (double x : {v.currentA, v.currentB, v.currentC, v.voltageA, v.voltageB, v.voltageC}) {
    if (!line.isEmpty()) line += separator;
    line += Fixed(x);
  }
  return line + end;
}

bool WriteLines(const QString& path, const QByteArray& head, char separator, const char* end,
                const std::vector<TRealCurve>& values, bool numbered) {
  // QSaveFile writes to a temporary file and replaces `path` only in commit, so a failed or
  // partial write leaves an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(head);
  for (size_t i = 0; i < values.size(); ++i) {
    // Row numbers start at 0.
    if (numbered) file.write(QByteArray::number(static_cast<qulonglong>(i)) + ',');
    file.write(Line(separator, end, values[i]));
  }
  return file.commit();
}

}  // namespace

int CurveCapacity(int buffers) {
  // Zero or negative buffer counts give the whole store. With 3 buffers: 2184 / 3 = 728 blocks ×
  // 20 = 14560 records; with 5: 436 × 20 = 8720, the remainder blocks dropped.
  if (buffers <= 0) return kCurveMaxRecords;
  return kCurveStoreBlocks / buffers * kCurveBlockSamples;
}

// Truncates: 99 records give 4 blocks (80 samples); negative counts give 0.
int CurveBlocks(int records) { return std::max(records, 0) / kCurveBlockSamples; }

int ClampRecordCount(int records) { return std::clamp(records, kCurveMinRecords, kCurveMaxRecords); }

int ClampBufferNumber(int buffer) { return std::clamp(buffer, 0, kCurveMaxBuffer); }

bool TakeCurveMarker(uint8_t* sample) {
  uint16_t voltageA = LoadLe16(sample);
  // A marker is flagged when bits 14 and 15 differ. 0x4123 is a marker and becomes 0x0123; 0x8123
  // is one and becomes 0xC123; 0xC123 and 0x0123 are left as they are.
  const bool marker = ((voltageA & kMarkerBit) != 0) != ((voltageA & kSignBit) != 0);
  if (!marker) return false;
  voltageA = static_cast<uint16_t>((voltageA & ~kMarkerBit) | ((voltageA & kSignBit) ? kMarkerBit : 0));
  StoreLe16(sample, voltageA);
  return true;
}

TCurveData DecodeCurve(std::vector<uint8_t> raw, const TSensorType& identity) {
  TCurveData data;
  // A trailing partial sample is cut off so the converter only sees whole samples.
  const size_t count = raw.size() / IO_CURVE_SAMPLE_SIZE;
  raw.resize(count * IO_CURVE_SAMPLE_SIZE);
  // Markers are normalised in the raw bytes first, so the conversion below reads the cleaned
  // voltage A.
  for (size_t i = 0; i < count; ++i)
    if (TakeCurveMarker(raw.data() + i * IO_CURVE_SAMPLE_SIZE)) data.markers.push_back(static_cast<int>(i));
  data.values.resize(count);
  if (count) xSensorCurveRealCurve(raw.data(), data.values.data(), &identity, static_cast<int32_t>(count));
  data.raw = std::move(raw);
  return data;
}

void TCurveReader::SetDevice(io_handle_t channel, int address) {
  channel_ = channel;
  address_ = address;
}

TEngineOutcome TCurveReader::ReadBufferCount(std::optional<int>& count) const {
  uint8_t parameters[9];
  _MakeParametrs(parameters, 0);
  uint8_t answer[10] = {};
  // Success is a return of 1; the buffer count is the first answer byte.
  if (ipcCmdRun(channel_, address_, kCommandCurveSettings, parameters, answer, sizeof answer, 0, 0) != 1)
    return TEngineOutcome::Failure(Utf8(curvetexts::kBufferCountFailed));
  count = answer[0];
  return {};
}

std::optional<std::array<uint8_t, 2>> TCurveReader::ReadState() const {
  std::array<uint8_t, 2> state{};
  if (ipcGetSensorState(channel_, address_, state.data()) != 1) return std::nullopt;
  return state;
}

TEngineOutcome TCurveReader::ReadStoppedBuffers(std::optional<std::array<uint8_t, 3>>& extended) const {
  extended = StoppedBuffers();
  return extended ? TEngineOutcome{} : TEngineOutcome::Failure(TextNoAnswer(address_));
}

std::optional<std::array<uint8_t, 3>> TCurveReader::StoppedBuffers() const {
  TSensorType identity{};
  if (ipcGetType(channel_, address_, &identity) != 1) return std::nullopt;
  std::array<uint8_t, 3> extended{};
  if (ipcGetExtendCurveParam(channel_, address_, extended.data()) != 1) return std::nullopt;
  return extended;
}

TCurveReadResult TCurveReader::Read(int records, int buffer, const TEngineContext& steps) const {
  TCurveReadResult r;
  // Marks the outcome failed and returns a copy of r; an empty message fails without text, as for
  // a stop or exhausted retries.
  auto fail = [&r](const QString& message) {
    r.outcome.Fail();
    if (!message.isEmpty()) r.outcome.Error(message);
    return r;
  };
  TSensorType identity{};
  if (ipcGetType(channel_, address_, &identity) != 1) return fail(TextNoAnswer(address_));
  r.state = ReadState();
  if (!r.state) return fail(Utf8(curvetexts::kStateNotRead));
  if ((*r.state)[1] & kStateReadingBusy) return fail(Utf8(curvetexts::kBusy));
  if (buffer < 0 || buffer > kCurveMaxBuffer) return fail(Utf8(curvetexts::kBadBuffer));

  // The first request carries the first-block flag only for the buffer the
  // device records into now (a failed read counts as buffer 0, as the
  // parameters are cleared first).
  std::array<uint8_t, 3> extended{};
  // On no answer, `extended` stays all zero and r.extended empty, so only buffer 0 is then treated
  // as the current one.
  if (ipcGetExtendCurveParam(channel_, address_, extended.data()) == 1) r.extended = extended;
  const bool current = extended[kExtendedCurrentBuffer] == buffer;

  const int blocks = CurveBlocks(records);
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(blocks) * kCurveBlockSamples * IO_CURVE_SAMPLE_SIZE);
  uint8_t block[kCurveBlockSamples * IO_CURVE_SAMPLE_SIZE];
  steps.Show(Utf8(curvetexts::kReading));
  for (int done = 0; done < blocks; ++done) {
    if (steps.Stopped()) {
      steps.Show(Utf8(curvetexts::kError));
      return fail({});  // stopped
    }
    const int left = blocks - done;
    bool read = false;
    for (int attempt = 0; attempt < kCurveBlockTries && !read; ++attempt) {
      // Each request passes the blocks still left; the first-block flag goes only with the first
      // block of the buffer being recorded. Each block gets up to 3 tries, with kRetry shown after
      // every failed one.
      read = ipcGetFormCurve(channel_, address_, left, block, done == 0 && current ? 1 : 0, buffer) == 1;
      if (!read) steps.Show(Utf8(curvetexts::kRetry));
    }
    if (!read) {
      steps.Show(Utf8(curvetexts::kError));
      return fail({});  // the block's tries failed
    }
    raw.insert(raw.end(), block, block + sizeof block);
    // Shows the samples still to come after this block: with 5 blocks, 80 after the first and 0
    // after the last.
    steps.Show(QString::number((left - 1) * kCurveBlockSamples));
    // A false Pause means a stop; after the last block it is ignored and the read completes.
    if (!steps.Pause(kCurveBlockPauseMs) && done + 1 < blocks) {
      steps.Show(Utf8(curvetexts::kError));
      return fail({});  // stopped
    }
  }
  steps.Show(Utf8(curvetexts::kOk));
  r.data = DecodeCurve(std::move(raw), identity);
  // The indicators after a read: the stopped buffers and the recording state.
  if (auto stopped = StoppedBuffers()) r.extended = stopped;
  if (auto state = ReadState()) r.state = state;
  return r;
}

TCurveResumeResult TCurveReader::Resume(const TEngineContext& steps) const {
  TCurveResumeResult r;
  if (ipcRestoreCrashCurve(channel_, address_) != 1) {
    r.outcome.Fail().Error(TextNoAnswer(address_));
    // The state is still read on failure so the caller can show it.
    r.state = ReadState();
    return r;
  }
  r.extended = StoppedBuffers();
  // The pause's result is ignored; the state check runs even after a stop.
  steps.Pause(kCurveResumePauseMs);
  r.state = ReadState();
  if (!r.state)
    r.outcome.Fail().Error(Utf8(curvetexts::kResumeStateNotRead));
  else if ((*r.state)[1] & kStateRecordingStopped)
    r.outcome.Fail().Error(Utf8(curvetexts::kResumeFailed));
  else
    r.outcome.Info(Utf8(curvetexts::kResumed));
  return r;
}

bool WriteCurveReport(const QString& path, const std::vector<TRealCurve>& values) {
  // No header; tab-separated rows ending in LF.
  return WriteLines(path, {}, '\t', "\n", values, false);
}

bool WriteCurveCsv(const QString& path, const std::vector<TRealCurve>& values) {
  // Comma-separated rows ending in CRLF, each preceded by its number.
  return WriteLines(path, "N,Ia,Ib,Ic,Ua,Ub,Uc\r\n", ',', "\r\n", values, true);
}

}  // namespace morvell
