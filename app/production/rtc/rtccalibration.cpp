/*
 * Calibrates a transducer's real-time clock with command 41 against a generator module at address
 * 0x80. Prepare checks the device's identity, asks the operator to switch to the generator, then
 * looks for it. Run, for each of 8 calibrators, selects it, starts the generator, waits 20 s and
 * reads a record. It then sorts the records, checks the first for plausibility and selects it.
 * Wait splits pauses into slices of at most 250 ms that watch stop_. Every exit after a switch
 * passes through SwitchBack.
 */
#include "production/rtc/rtccalibration.h"

#include <algorithm>

#include "core/fixedpause.h"
#include "core/littleendian.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "production/productiontexts.h"

namespace morvell {
namespace {

constexpr int kCalibrationCommand = 41;
constexpr int kCalibrators = 8;
constexpr int kWriteEnable = 0x01;
constexpr int kWriteAndUnlock = 0x03;
constexpr int kGeneratorAddress = 0x80;
constexpr uint16_t kGeneratorType = 0x3791;
constexpr uint8_t kModelByte17 = 0x17;
constexpr int kRateBytesFrom = 10;
constexpr int kBlinks = 40;
constexpr int kBlinkHalfMs = 250;
constexpr int kSliceMs = 250;

}  // namespace

// Variants 0x17, 0x18 and 0x05 are supported. A version below 10 uses calibrators and 10 or above
// uses rate bytes; for example, version 9 gives Calibrators.
TRtcForm RtcCalibrationForm(const TSensorType& s) {
  const bool model = s.variant == 0x17 || s.variant == 0x18 || s.variant == 0x05;
  if (!model) return TRtcForm::Unsupported;
  return s.version < kRateBytesFrom ? TRtcForm::Calibrators : TRtcForm::RateBytes;
}

// Parameter byte 0 is the calibrator number and the rest are zero. The command is sent with the
// write-enable flag and succeeds only when the library returns 1.
bool SelectCalibrator(int32_t channel, int address, uint8_t n) {
  uint8_t parameters[9] = {n};
  return ipcCmdRun(channel, address, kCalibrationCommand, parameters, nullptr, 0, kWriteEnable, 0) == 1;
}

// Writes 0x00 followed by the two bytes under the write-and-unlock flag, then reads back with 0x01
// and compares the first two answer bytes. For example, writing (3, 7) and reading (3, 8) gives
// Differ.
TRatesResult WriteCalibrationRates(int32_t channel, int address, uint8_t first, uint8_t second) {
  uint8_t write[9] = {0x00, first, second};
  if (ipcCmdRun(channel, address, kCalibrationCommand, write, nullptr, 0, kWriteAndUnlock, 0) != 1)
    return TRatesResult::WriteFailed;
  uint8_t read[9] = {0x01};
  uint8_t answer[10] = {};
  if (ipcCmdRun(channel, address, kCalibrationCommand, read, answer, sizeof answer, 0, 0) != 1)
    return TRatesResult::ReadFailed;
  return answer[0] == first && answer[1] == second ? TRatesResult::Ok : TRatesResult::Differ;
}

QString RatesResultText(TRatesResult result) {
  switch (result) {
    case TRatesResult::Ok: return {};
    case TRatesResult::WriteFailed: return Utf8(servicetexts::kRatesWriteFailed);
    case TRatesResult::ReadFailed: return Utf8(servicetexts::kRatesReadFailed);
    // Differ leaves the switch and gets its text from the return below.
    case TRatesResult::Differ: break;
  }
  return Utf8(servicetexts::kRatesDiffer);
}

// For example, 600 ms becomes 250, 250 and 100 ms, with stop_ checked before each slice and once
// more at the end. A value of zero or less returns only whether a stop is pending.
bool TRtcCalibration::Wait(int ms) {
  while (ms > 0) {
    if (stop_.load()) return false;
    const int slice = std::min(ms, kSliceMs);
    FixedPause(slice);
    ms -= slice;
  }
  return !stop_.load();
}

void TRtcCalibration::Emit(TRtcEvent::TKind kind, const QString& text, bool flag) {
  // Does nothing without a callback. Lines are left empty.
  if (events_) events_(TRtcEvent{kind, text, flag, {}});
}

// Always returns false. The callers use it in comma expressions, so the return that follows still
// yields their own result.
bool TRtcCalibration::SwitchBack(bool switched) {
  if (switched) Messages().ShowInfo(Utf8(servicetexts::kSwitchToSensor));
  return false;
}

TRtcPreparation TRtcCalibration::Prepare() {
  TRtcPreparation p;
  Emit(TRtcEvent::Activity, Utf8(servicetexts::kSearchingDevice));
  if (!Wait(200)) return p;
  TSensorType identity{};
  if (ipcGetType(channel_, address_, &identity) != 1) {
    MsgNoAnswer(address_);
    return p;
  }
  // Only model 4710 with variant 0x17 counts as found here.
  if (identity.model != IO_MODEL_4710 || identity.variant != kModelByte17) {
    Messages().ShowError(QString::asprintf(servicetexts::kNotSupported, identity.model, identity.variant, identity.version));
    return p;
  }
  p.deviceFound = true;
  Messages().ShowInfo(Utf8(servicetexts::kSwitchToGenerator));
  p.switched = true;
  Emit(TRtcEvent::Activity, Utf8(servicetexts::kSearchingGenerator));
  // Stopped after the switch: the operator is asked to switch back before returning.
  if (!Wait(200)) return SwitchBack(true), p;
  TDeviceType generator{};
  const int32_t kind = kvGetType(channel_, kGeneratorAddress, &generator);
  if (kind == IO_MODEL_NONE) {
    Messages().ShowError(Utf8(servicetexts::kNoGenerator));
    SwitchBack(true);
    return p;
  }
  // Another module there: not the generator, and nothing to say about it.
  p.generatorFound = kind == IO_MODEL_MODULE && generator.module.type == kGeneratorType;
  if (!p.generatorFound) SwitchBack(true);
  return p;
}

TRtcRun TRtcCalibration::Run(double constant, bool switched) {
  TRtcRun run;
  for (int n = 0; n < kCalibrators; ++n) {
    Emit(TRtcEvent::Activity, QString::asprintf(servicetexts::kCalibrating, n));
    if (!Wait(200)) return SwitchBack(switched), run;
    SelectCalibrator(channel_, address_, static_cast<uint8_t>(n));
    if (!Wait(500)) return SwitchBack(switched), run;
    rk3791Start(channel_);
    Emit(TRtcEvent::Processing, {}, true);
    // The wait lasts 40 × 2 × 250 = 20000 ms. Processing false is sent even after a stop, so the
    // lamp always stops blinking.
    const bool waited = Wait(kBlinks * 2 * kBlinkHalfMs);
    Emit(TRtcEvent::Processing, {}, false);
    if (!waited) return SwitchBack(switched), run;
    uint8_t data[7] = {};
    if (rk3791GetData(channel_, data) != 1) {
      Messages().ShowError(Utf8(servicetexts::kNoResults));
      return SwitchBack(switched), run;
    }
    // Byte 6 marks the result as valid. The record is built from the 32-bit value in bytes 0..3
    // and the 16-bit value in bytes 4..5.
    const bool valid = data[6] != 0;
    Emit(TRtcEvent::Measured, {}, valid);
    if (!valid) {
      Messages().ShowError(Utf8(servicetexts::kNotValid));
      return SwitchBack(switched), run;
    }
    run.records.push_back(MakeCalibrationRecord(static_cast<uint8_t>(n), LoadLe32(data), LoadLe16(data + 4), constant));
    Emit(TRtcEvent::Line, CalibrationLine(run.records.back()));
    if (!Wait(100)) return SwitchBack(switched), run;
  }
  // completed is set once all 8 records exist, before the plausibility check. It therefore does
  // not mean that a calibrator was selected.
  run.completed = true;
  Emit(TRtcEvent::Activity, Utf8(servicetexts::kSettingCalibrator));
  if (!Wait(500)) return SwitchBack(switched), run;
  SortCalibrationRecords(run.records);
  if (events_) {
    TRtcEvent sorted{TRtcEvent::Sorted, QString::number(run.records.front().calibrator), false, {}};
    for (const auto& r : run.records) sorted.lines << CalibrationLine(r);
    events_(sorted);
  }
  // After sorting, the front record is the one chosen. The Sorted event's text is that record's
  // calibrator number.
  const TCalibrationRecord& chosen = run.records.front();
  if (!PlausibleChoice(chosen, constant)) {
    Emit(TRtcEvent::Decided, {}, false);
    Messages().ShowError(Utf8(servicetexts::kImplausible));
    return SwitchBack(switched), run;
  }
  Emit(TRtcEvent::Decided, {}, true);
  if (!Wait(200)) return SwitchBack(switched), run;
  // selected is set only when the selection command succeeds. The last wait's result is ignored,
  // and the operator is always asked to switch back.
  if (SelectCalibrator(channel_, address_, chosen.calibrator)) run.selected = chosen.calibrator;
  Wait(500);
  SwitchBack(switched);
  return run;
}

}  // namespace morvell
