// What the accuracy tools show and write: the averaged values per phase,
// their report lines, and the tested device as a percentage of the
// reference.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "production/coefficients/passformulas.h"
#include "io4710.h"

namespace morvell {

// Per phase A, B, C: current "%1.4f"; voltage, active and reactive power "%3.2f".
struct TAveragedTexts {
  QStringList current, voltage, active, reactive;
};
TAveragedTexts AveragedTexts(const TDeviceAverages& averages);

// The report: the date and time, the device line, a blank, the four
// quantity lines, a blank.
QStringList AveragedReport(const TSensorType& identity, int address, const TAveragedTexts& texts, const QDateTime& now);

// tested x 100 / reference in "%3.1f"; two spaces when the reference is 0.
QString PercentText(double tested, double reference);

}  // namespace morvell
