// The clock calibration's records and rules: one measurement per
// calibrator, the value high x 65535 + low, its deviations from the
// constant, the order of choice and the plausibility of the choice.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace morvell {

struct TCalibrationRecord {
  uint8_t calibrator = 0;
  uint32_t high = 0;
  uint16_t low = 0;
  double value = 0;
  double absoluteDeviation = 0;
  double deviation = 0;  // value - constant
};

TCalibrationRecord MakeCalibrationRecord(uint8_t calibrator, uint32_t high, uint16_t low, double constant);
// " n;high;low;value;deviation".
QString CalibrationLine(const TCalibrationRecord& r);
// The window's caption for the constant (decimal, and hex of at least 4 digits).
QString CalibrationCaption(uint32_t constant);
// Smallest absolute deviation first; equal ones keep their measuring order.
void SortCalibrationRecords(std::vector<TCalibrationRecord>& records);
// The chosen record is within 50 s a day of the constant.
bool PlausibleChoice(const TCalibrationRecord& chosen, double constant);

}  // namespace morvell
