/*
 * Formats the progress line of a journal read, adding the rate and the time left once enough time
 * has passed, and the closing line that says how the read ended.
 */
#include "journalprogress.h"

#include "core/utf8text.h"
#include "journalviewtexts.h"

#include <cmath>

namespace morvell {
namespace {

constexpr double kRateAfterSeconds = 3.0;  // before that the rate is still noise

QString Count(uint32_t read, uint32_t total) {
  return Utf8(kTextProgressOf).arg(read).arg(total);
}

// "0:42", "12:05", "1:28:00".
QString Duration(double seconds) {
  // Rounds up, so 0.2 s left shows as 0:01 rather than 0:00.
  const auto s = static_cast<long long>(std::ceil(seconds));
  const long long h = s / 3600, m = s / 60 % 60, r = s % 60;
  // Minutes are padded to two digits only when there are hours: 3725 s gives 1:02:05, and 125 s
  // gives 2:05.
  const QString mmss = QStringLiteral("%1:%2").arg(h ? QString::number(m).rightJustified(2, QLatin1Char('0'))
                                                     : QString::number(m))
                           .arg(r, 2, 10, QLatin1Char('0'));
  return h ? QStringLiteral("%1:%2").arg(h).arg(mmss) : mmss;
}

}  // namespace

QString ReadProgressText(uint32_t read, uint32_t total, double seconds) {
  QString text = Count(read, total);
  // No rate is shown before three seconds, with nothing read, or once done; the read==0 guard also
  // keeps the division below off a zero rate.
  if (seconds < kRateAfterSeconds || read == 0 || read >= total) return text;
  const double rate = read / seconds;
  // One decimal below ten per second and none from ten up, so 4.36 shows as 4.4.
  text += Utf8(kTextProgressRate).arg(rate, 0, 'f', rate < 10 ? 1 : 0);
  text += Utf8(kTextProgressLeft).arg(Duration((total - read) / rate));
  return text;
}

QString ReadEndText(uint32_t read, uint32_t total, TReadEnd end) {
  switch (end) {
    case TReadEnd::Whole: return Count(read, total);
    case TReadEnd::Stopped: return Count(read, total) + Utf8(kTextProgressStopped);
    case TReadEnd::Failed: return Count(read, total) + Utf8(kTextProgressFailed);
  }
  // Reached only for a value outside the three listed cases.
  return Count(read, total);
}

}  // namespace morvell
