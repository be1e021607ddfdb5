/*
 * Reads the precise-data answer from a device and keeps the decoded values for the pages. Read
 * picks a section mask, sizes the answer from it and sends kPreciseDataCommand. Only on success
 * does it decode the little-endian bytes into values_. Text, Pick and the zero getters then return
 * those values, with optional formatted text.
 */
#include "live/precisedata.h"

#include "core/displayformat.h"
#include "core/littleendian.h"
#include "live/livetexts.h"

namespace morvell {
void TAccuracyDataManager::Reset() {
  values_ = {};
  mask_ = 0;
  channel_ = IO4710_NO_CHANNEL;
  address_ = 0;
  answer_.clear();
}

uint8_t TAccuracyDataManager::MaskOf(const TSensorType& id) {
  uint8_t mask = kPrecisePhases;
  const bool full = Is4710Model18(&id, 0) || Is4710Model06(&id, 0) || Is4710Model05(&id, 20) || Is517Model(&id, 0);
  if (full) mask = kPrecisePhases | kPreciseLineVoltages | kPreciseZero | kPreciseApparent;
  // The angles are added on top of whichever section set was chosen.
  if (Is517Model(&id, 0) || Is4710Model05(&id, 29)) mask |= kPreciseAngles;
  return mask;
}

int TAccuracyDataManager::AnswerLength(uint8_t mask) {
  // Bytes per mask bit, from bit 0 up, matching Decode's sections in the same order. Bits 0–3 set
  // give 36 + 9 + 6 + 9 = 60.
  static constexpr int kSizes[5] = {36, 9, 6, 9, 12};
  int n = 0;
  for (int b = 0; b < 5; ++b)
    if (mask & (1 << b)) n += kSizes[b];
  return n;
}

bool TAccuracyDataManager::Read() {
  mask_ = ChooseMask();
  // A zero mask or a failed command returns false and leaves values_ untouched.
  if (mask_ == 0) return false;
  const int length = AnswerLength(mask_);
  answer_.assign(static_cast<size_t>(length), 0);
  uint8_t parameters[9];
  _MakeParametrs(parameters, mask_);
  if (ipcCmdRun(channel_, address_, kPreciseDataCommand, parameters, answer_.data(), length, 0, 0) != 1) return false;
  Decode(answer_.data(), mask_);
  return true;
}

void TAccuracyDataManager::Decode(const uint8_t* p, uint8_t mask) {
  if (mask & kPrecisePhases) {
    // Each phase takes 12 bytes: unsigned 24-bit current and voltage, then signed 24-bit active
    // and reactive power.
    for (int i = 0; i < 3; ++i, p += 12) {
      values_.current[i] = datGetTrueCurrent05(LoadLe24(p));
      values_.voltage[i] = datGetTrueVoltage05(LoadLe24(p + 3));
      values_.active[i] = datGetTruePowerActive05(LoadLeS24(p + 6));
      values_.reactive[i] = datGetTruePowerReactive05(LoadLeS24(p + 9));
    }
  }
  if (mask & kPreciseLineVoltages) {
    for (int i = 0; i < 3; ++i, p += 3) values_.lineVoltage[i] = datGetTrueVoltage05(LoadLe24(p));
  }
  if (mask & kPreciseZero) {
    values_.zeroCurrent = datGetTrueCurrent05(LoadLe24(p));
    values_.zeroVoltage = datGetTrueVoltage05(LoadLe24(p + 3));
    p += 6;
  }
  if (mask & kPreciseApparent) {
    for (int i = 0; i < 3; ++i, p += 3) values_.apparent[i] = datGetTruePowerActive05(static_cast<int32_t>(LoadLe24(p)));
  }
  if (mask & kPreciseAngles) {
    // Angles are signed 16-bit tenths, so raw -905 gives -90.5.
    for (int i = 0; i < 3; ++i, p += 2) values_.angleUI[i] = LoadLeS16(p) * 0.1;
    for (int i = 0; i < 3; ++i, p += 2) values_.angleUU[i] = LoadLeS16(p) * 0.1;
  }
}

QString TAccuracyDataManager::Text(double value) { return FormatC(livetexts::kPreciseFormat, value); }

double TAccuracyDataManager::Pick(const double (&values)[3], int i, QString* text) {
  // An index outside 0–2 gives 0.0.
  const double v = i >= 0 && i < 3 ? values[i] : 0.0;
  if (text) *text = Text(v);
  return v;
}

double TAccuracyDataManager::ZeroCurrent(QString* text) const {
  if (text) *text = Text(values_.zeroCurrent);
  return values_.zeroCurrent;
}

double TAccuracyDataManager::ZeroVoltage(QString* text) const {
  if (text) *text = Text(values_.zeroVoltage);
  return values_.zeroVoltage;
}

}  // namespace morvell
