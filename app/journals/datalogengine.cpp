/*
 * Reads a transducer's averaged data: ReadSample chooses by model between the precise command
 * (per-phase, line and apparent values) and the integrated real-data block, then adds the two
 * power sums, and Run adds up max(count, 1) samples, divides and appends three phase rows through
 * CTextFileJornal. Open or SetDevice must come first, because the reads use the stored channel,
 * address and identity. WriteHeader begins a file with the date, a device row from DeviceText,
 * RevisionNumber and the serial, and the phase header that the appended rows follow. LogFileName
 * builds the file names from local time.
 */
#include "journals/datalogengine.h"

#include "core/littleendian.h"
#include "core/messages.h"
#include "journals/datalogtexts.h"
#include "live/precisedata.h"
#include "textfilejornal.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace morvell {
namespace {

constexpr uint32_t kPhasesAndStatusMask = 0xB8;  // integrated phase blocks A, B, C and the status block
constexpr uint32_t kStatusMask = 0x80;
constexpr uint32_t kPowerSumsMask = 0x2000;
constexpr int kReadDataCommand = 7;
constexpr int kPhaseColumns = 8;
constexpr int kSumColumns[] = {5, 6, 7};  // PaSum, PrSum, F: phase A only
constexpr int kDeviceTextLength = 8;


// The hexadecimal digits of `code` read as a decimal number (0x4710 gives 4710).
int HexDigitsAsDecimal(unsigned code) {
  int value = 0;
  // Four nibbles, high first: 0x4710 gives 4, 7, 1, 0, so 4710. A nibble above 9 still adds its
  // value: 0x12A0 gives ((1·10+2)·10+10)·10 = 1300.
  for (int shift = 12; shift >= 0; shift -= 4) value = value * 10 + static_cast<int>((code >> shift) & 0xF);
  return value;
}

bool WideSums(const TSensorType& id) {
  // These models answer the sums as 24-bit values, the others as 16-bit.
  return Is4710Model18(&id, 0) || Is4710Model05(&id, 0) || (id.model == 0x4710 && id.variant == 0x17 && id.version >= 23) ||
         Is517Model(&id, 0);
}

bool PreciseFamily(const TSensorType& id) {
  return Is517Model(&id, 0) || Is4710Model05(&id, 0) || Is4710Model06(&id, 0) || Is4710Model18(&id, 0);
}

QString NotWritten(const std::string& fileName) {
  return QString::fromUtf8(datalogtexts::kFileNotWritten) + QString::fromStdString(fileName);
}

std::string Text(const QString& s) { return s.toStdString(); }

}  // namespace

std::string DeviceText(const TSensorType& identity) {
  // Model 0x4710 and variant 0x17 give 4710.17, printed like %.15g as "4710.17" and returned as
  // "4710-17"; variant 0x04 is taken as 3, giving "4710-03", and variant 0x10 gives "4710-1".
  const int model = HexDigitsAsDecimal(identity.model & 0xFFFF);
  const int variant = identity.variant == 0x04 ? 3 : HexDigitsAsDecimal(identity.variant & 0xFF);
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, model + variant / 100.0, std::chars_format::general, 15);
  std::string text(buf, r.ptr);
  text.resize(std::min<size_t>(text.size(), kDeviceTextLength));
  for (char& c : text)
    if (c == '.') c = '-';
  return text;
}

// Input type 2 and supply kind 1 give 21.
uint32_t RevisionNumber(const TSensorType& identity) { return identity.inputType * 10u + identity.supplyKind; }

QString LogFileName(const QDateTime& local) {
  const QDate d = local.date();
  const QTime t = local.time();
  // The day is padded to two digits, the month and year are not, and %3d pads the milliseconds
  // with spaces, so 7 ms appears as "  7".
  return QString::fromUtf8(datalogtexts::kFilePrefix) +
         QString::asprintf("%.2d_%d_%d", d.day(), d.month(), d.year()) + QStringLiteral("!") +
         QString::asprintf("%.2d#%.2d#%.2d#%3d", t.hour(), t.minute(), t.second(), t.msec()) + QStringLiteral(".txt");
}

void TDataLogEngine::SetDevice(io_handle_t channel, int address, const TSensorType& identity) {
  channel_ = channel;
  address_ = address;
  identity_ = identity;
}

TEngineOutcome TDataLogEngine::Open(io_handle_t channel, int address) {
  TSensorType identity{};
  TEngineOutcome outcome;
  // On no answer the stored device is left unchanged.
  if (ipcGetType(channel, address, &identity) != 1)
    outcome.Fail().ErrorBox(QString::fromUtf8(datalogtexts::kCaption), QString::fromUtf8(datalogtexts::kIdentityNotRead));
  else
    SetDevice(channel, address, identity);
  return outcome;
}

bool TDataLogEngine::ReadPrecise(TDataSample& out) const {
  // One decoder takes all three answers, so its values combine the phase, line-voltage and
  // apparent requests.
  TAccuracyDataManager decoder;
  uint8_t parameters[9];
  std::vector<uint8_t> answer;
  auto read = [&](uint8_t mask) {
    // The answer buffer is resized for each mask before the request.
    answer.assign(static_cast<size_t>(TAccuracyDataManager::AnswerLength(mask)), 0);
    _MakeParametrs(parameters, mask);
    if (ipcCmdRun(channel_, address_, kPreciseDataCommand, parameters, answer.data(), static_cast<int32_t>(answer.size()),
                  0, 0) != 1)
      return false;
    decoder.Decode(answer.data(), mask);
    return true;
  };
  if (!read(kPrecisePhases)) return false;
  read(kPreciseLineVoltages);  // these two stay 0 when they fail
  read(kPreciseApparent);
  const TPreciseValues& v = decoder.Values();
  for (int k = 0; k < 3; ++k) {
    out[kCurrentA + k] = v.current[k];
    out[kVoltageA + k] = v.voltage[k];
    out[kActiveA + k] = v.active[k];
    out[kReactiveA + k] = v.reactive[k];
    out[kLineAB + k] = v.lineVoltage[k];
    out[kApparentA + k] = v.apparent[k];
  }
  TRealStatus status{};
  // The frequency gets up to 4 tries; if all fail, the whole sample fails even though its phase
  // values are filled.
  for (int attempt = 0; attempt < kDataReadTries; ++attempt) {
    if (ipcGetRealData(channel_, address_, kStatusMask, &status, sizeof status) == 1) {
      out[kFrequency] = status.frequency;
      return true;
    }
  }
  return false;
}

bool TDataLogEngine::ReadIntegrated(TDataSample& out) const {
  struct {
    TRealPhase phase[3];
    TRealStatus status;
  } data{};
  // Stops compilation if the block's layout changes from the 118 bytes passed to the request.
  static_assert(sizeof data == 118);
  for (int attempt = 0; attempt < kDataReadTries; ++attempt) {
    // A failed try repeats the whole block, up to 4 times.
    if (ipcGetRealData(channel_, address_, kPhasesAndStatusMask, &data, sizeof data) != 1) continue;
    for (int k = 0; k < 3; ++k) {
      out[kCurrentA + k] = data.phase[k].current;
      out[kVoltageA + k] = data.phase[k].voltage;
      out[kActiveA + k] = data.phase[k].active;
      out[kReactiveA + k] = data.phase[k].reactive;
    }
    out[kFrequency] = data.status.frequency;
    return true;
  }
  return false;
}

bool TDataLogEngine::ReadSums(TDataSample& out) const {
  uint8_t parameters[9] = {};
  const uint32_t mask = kPowerSumsMask;
  // The mask goes little-endian into the first four parameter bytes: 0x2000 becomes 00 20 00 00.
  for (int i = 0; i < 4; ++i) parameters[i] = static_cast<uint8_t>(mask >> (8 * i));
  const bool wide = WideSums(identity_);
  uint8_t answer[6] = {};
  // Wide models answer 6 bytes (two 24-bit values), the others 4 (two 16-bit values).
  if (ipcCmdRun(channel_, address_, kReadDataCommand, parameters, answer, wide ? 6 : 4, 0, 0) != 1) return false;
  const int32_t active = wide ? LoadLeS24(answer) : LoadLeS16(answer);
  const int32_t reactive = wide ? LoadLeS24(answer + 3) : LoadLeS16(answer + 2);
  out[kActiveSum] = datGetTruePowerActiveSum(active, &identity_);
  out[kReactiveSum] = datGetTruePowerActiveSum(reactive, &identity_);
  return true;
}

bool TDataLogEngine::ReadSample(TDataSample& out) const {
  // Zeroed so the values a path does not read (line and apparent values on the integrated path)
  // average as 0.
  out.fill(0);
  {
    // The guard covers only the phase read; the sums request runs after it is destroyed.
    TRequestPauseGuard pause(kDataRequestPauseMs);
    if (!(PreciseFamily(identity_) ? ReadPrecise(out) : ReadIntegrated(out))) return false;
  }
  return ReadSums(out);
}

TDataLogRun TDataLogEngine::Run(int count, const std::string& fileName, char decimal, const TEngineContext& steps) const {
  TDataLogRun run;
  // A count of 0 or below still reads one sample.
  const int n = std::max(count, 1);
  TDataSample sums{}, sample{};
  for (int i = 0; i < n; ++i) {
    if (steps.Stopped()) {
      run.outcome.Fail();
      return run;
    }
    // A failed sample ends the run before anything is written, and the sums so far are discarded.
    if (!ReadSample(sample)) {
      steps.Pause(kDataFailurePauseMs);
      run.outcome.Fail().Error(TextNoAnswer(address_));
      return run;
    }
    for (int v = 0; v < kDataValueCount; ++v) sums[v] += sample[v];
    run.samples = i + 1;
    steps.Progress(run.samples);
    // No pause follows the last sample; a stop during a pause fails the run without writing.
    if (i + 1 < n && !steps.Pause(kDataSamplePauseMs)) {
      run.outcome.Fail();
      return run;
    }
  }
  // Each value is divided by n: currents 1.0, 1.2, 0.8 and 1.0 over 4 samples average 1.0.
  for (int v = 0; v < kDataValueCount; ++v) run.averages[v] = sums[v] / n;
  if (!AppendAverages(fileName, run.averages, decimal)) run.outcome.Fail().Error(NotWritten(fileName));
  return run;
}

bool AppendAverages(const std::string& fileName, const TDataSample& a, char decimal) {
  CTextFileJornal table;
  if (!table.OpenFile(fileName)) return false;
  table.SetDecimalSeparator(decimal);
  table.SetHeaderText(datalogtexts::kPhaseHeader);
  table.CountColumns();
  table.SetRowCount(1);
  table.SetAllKinds(TCellKind::Real);
  // Every column gets 2 digits, then current (column 0) 4 and frequency (column 7) 3.
  for (int c = 0; c < kPhaseColumns; ++c) table.SetDigits(c, 2);
  table.SetDigits(0, 4);
  table.SetDigits(7, 3);
  for (int k = 0; k < 3; ++k) {
    // Phase k's row: phase A takes line voltage AB, phase B BC, phase C CA.
    const double row[kPhaseColumns] = {a[kCurrentA + k], a[kVoltageA + k], a[kLineAB + k],  a[kActiveA + k],
                                       a[kReactiveA + k], a[kActiveSum],    a[kReactiveSum], a[kFrequency]};
    // The sum and frequency columns are written only in phase A's row and skipped in rows B and C.
    for (int c : kSumColumns) table.SetSkip(c, k != 0);
    table.SetRows(reinterpret_cast<const uint8_t*>(row), sizeof row);
    table.WriteRows(0);
  }
  return !table.Failed();
}

TEngineOutcome TDataLogEngine::WriteHeader(const std::string& fileName, const QDateTime& local, char decimal) const {
  CTextFileJornal table;
  if (!table.OpenFile(fileName)) return TEngineOutcome::Failure(NotWritten(fileName));
  table.SetDecimalSeparator(decimal);
  table.SetHeaderText(datalogtexts::kDeviceHeader);
  table.CountColumns();
  table.SetRowCount(1);
  table.SetAllKinds(TCellKind::Unsigned);
  table.SetKind(0, TCellKind::Text);
  table.SetTextLength(0, kDeviceTextLength);
  // Eight text bytes, zero-padded and not terminated, then revision and serial as two 32-bit
  // values in host byte order.
  uint8_t row[kDeviceTextLength + 8] = {};
  const std::string device = DeviceText(identity_);
  std::memcpy(row, device.data(), std::min<size_t>(device.size(), kDeviceTextLength));
  const uint32_t revision = RevisionNumber(identity_), serial = identity_.serial;
  std::memcpy(row + kDeviceTextLength, &revision, 4);
  std::memcpy(row + kDeviceTextLength + 4, &serial, 4);
  table.SetRows(row, sizeof row);

  const QDate d = local.date();
  const QTime t = local.time();
  // The order is an empty line, the date and time, the device header and row, an empty line and
  // the phase header, so the appended rows fall under the phase header.
  table.WriteLineEnd();
  table.WriteText(Text(QStringLiteral("    ") + QString::asprintf("%.2d/%d/%d", d.day(), d.month(), d.year()) +
                       QStringLiteral("_") +
                       QString::asprintf("%.2d:%.2d:%.2d:%3d", t.hour(), t.minute(), t.second(), t.msec())),
                  true);
  table.WriteHeaderLine(true);
  table.WriteRows(0);
  table.WriteLineEnd();
  table.SetHeaderText(datalogtexts::kPhaseHeader);
  table.CountColumns();
  table.WriteHeaderLine(true);
  // Failed is checked once at the end, so an error in any earlier write is still reported.
  if (table.Failed()) return TEngineOutcome::Failure(NotWritten(fileName));
  return {};
}

}  // namespace morvell
