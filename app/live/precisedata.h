// The precise data reader: the extended measurement set (command 47) of the
// high-accuracy transducers, with 24-bit phase values, line voltages,
// zero-sequence current and voltage, apparent powers and angles.
#pragma once

#include "io4710.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace morvell {

inline constexpr int kPreciseDataCommand = 47;

// Parts of the extended set, in the order the answer carries them.
inline constexpr uint8_t kPrecisePhases = 0x01;
inline constexpr uint8_t kPreciseLineVoltages = 0x02;
inline constexpr uint8_t kPreciseZero = 0x04;
inline constexpr uint8_t kPreciseApparent = 0x08;
inline constexpr uint8_t kPreciseAngles = 0x10;

// The values of one read, copied to the main thread with the display record.
struct TPreciseValues {
  double current[3] = {}, voltage[3] = {}, active[3] = {}, reactive[3] = {};
  double lineVoltage[3] = {}, apparent[3] = {};
  double angleUI[3] = {}, angleUU[3] = {};
  double zeroCurrent = 0, zeroVoltage = 0;
};

class TAccuracyDataManager {
 public:
  virtual ~TAccuracyDataManager() = default;
  virtual void SetChannel(io_handle_t channel) { channel_ = channel; }
  virtual void SetAddress(int address) { address_ = static_cast<uint16_t>(address); }
  virtual void SetIdentity(const TSensorType& identity) { identity_ = identity; }
  virtual void Reset();
  // Command 47 with the mask of the identity; false for a device without one.
  virtual bool Read();
  virtual uint8_t ChooseMask() const { return MaskOf(identity_); }
  static uint8_t MaskOf(const TSensorType& identity);
  static int AnswerLength(uint8_t mask);
  // Decodes an answer of `mask` (AnswerLength bytes).
  virtual void Decode(const uint8_t* answer, uint8_t mask);

  const TPreciseValues& Values() const { return values_; }
  uint8_t Mask() const { return mask_; }

  // Values of phase i (0..2) with their text ("%4.5f"); 0 outside 0..2.
  double Current(int i, QString* text = nullptr) const { return Pick(values_.current, i, text); }
  double Voltage(int i, QString* text = nullptr) const { return Pick(values_.voltage, i, text); }
  double LineVoltage(int i, QString* text = nullptr) const { return Pick(values_.lineVoltage, i, text); }
  double ActivePower(int i, QString* text = nullptr) const { return Pick(values_.active, i, text); }
  double ReactivePower(int i, QString* text = nullptr) const { return Pick(values_.reactive, i, text); }
  double ApparentPower(int i, QString* text = nullptr) const { return Pick(values_.apparent, i, text); }
  double ZeroCurrent(QString* text = nullptr) const;
  double ZeroVoltage(QString* text = nullptr) const;
  double AngleUI(int i, QString* text = nullptr) const { return Pick(values_.angleUI, i, text); }
  double AngleUU(int i, QString* text = nullptr) const { return Pick(values_.angleUU, i, text); }

  static QString Text(double value);

 private:
  static double Pick(const double (&values)[3], int i, QString* text);

  TPreciseValues values_;
  TSensorType identity_{};
  uint8_t mask_ = 0;
  io_handle_t channel_ = IO4710_NO_CHANNEL;
  uint16_t address_ = 0;
  std::vector<uint8_t> answer_;
};

}  // namespace morvell
