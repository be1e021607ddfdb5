/*
 * Turns each calibrator's high and low counts into a record holding a value and its signed and
 * absolute deviation from the constant. It also sorts records by absolute deviation and accepts a
 * choice only within 50 seconds a day of the constant.
 */
#include "production/rtc/rtcrecords.h"

#include <algorithm>
#include <cmath>

#include "core/utf8text.h"
#include "production/productiontexts.h"

namespace morvell {
namespace {

// 50 seconds a day.
constexpr double kPlausibleRelative = 0.0005787037037037037;

// With 15 significant digits in 'g' form, whole values such as 78642034 print with no exponent or
// fraction.
QString Number(double v) { return QString::number(v, 'g', 15); }

}  // namespace

TCalibrationRecord MakeCalibrationRecord(uint8_t calibrator, uint32_t high, uint16_t low, double constant) {
  TCalibrationRecord r;
  r.calibrator = calibrator;
  r.high = high;
  r.low = low;
  // For example, high 1200 and low 34 give 1200 × 65535 + 34 = 78642034, which is 51192 below
  // 78693226.
  r.value = static_cast<double>(high) * 65535.0 + low;
  r.deviation = r.value - constant;
  r.absoluteDeviation = std::fabs(r.deviation);
  return r;
}

QString CalibrationLine(const TCalibrationRecord& r) {
  return QLatin1Char(' ') + QString::number(r.calibrator) + QLatin1Char(';') + QString::number(r.high) +
         QLatin1Char(';') + QString::number(r.low) + QLatin1Char(';') + Number(r.value) + QLatin1Char(';') +
         Number(r.deviation);
}

QString CalibrationCaption(uint32_t constant) {
  return Utf8(servicetexts::kCaptionStart) + QString::number(constant) + Utf8(servicetexts::kCaptionClose) +
         Utf8(servicetexts::kCaptionHex) + QStringLiteral("%1").arg(constant, 4, 16, QLatin1Char('0')).toUpper() +
         Utf8(servicetexts::kCaptionClose);
}

void SortCalibrationRecords(std::vector<TCalibrationRecord>& records) {
  // The sort is stable, so equal absolute deviations keep the order they were measured in.
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.absoluteDeviation < b.absoluteDeviation; });
}

bool PlausibleChoice(const TCalibrationRecord& chosen, double constant) {
  // The negated comparison also rejects a NaN constant.
  if (!(constant > 0) || !std::isfinite(chosen.value)) return false;
  return std::fabs(chosen.value - constant) / constant <= kPlausibleRelative;
}

}  // namespace morvell
