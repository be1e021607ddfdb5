/*
 * Turns a device's per-phase averages into display texts and report lines, and formats a tested
 * value as a percentage of a reference value. AveragedTexts fills four lists with one entry each
 * for phases A, B and C, and AveragedReport reads them back by index into the four quantity lines.
 */
#include "production/accuracy/accuracyrules.h"

#include "core/displayformat.h"
#include "core/utf8text.h"
#include "production/accuracy/accuracytexts.h"

namespace morvell {

TAveragedTexts AveragedTexts(const TDeviceAverages& d) {
  TAveragedTexts t;
  // Index 0, 1, 2 is phase A, B, C, the order the report's A=, B=, C= fields read them.
  for (int p = 0; p < 3; ++p) {
    t.current << FormatC("%1.4f", d.Current(p));
    t.voltage << FormatC("%3.2f", d.Voltage(p));
    t.active << FormatC("%3.2f", d.Active(p));
    t.reactive << FormatC("%3.2f", d.Reactive(p));
  }
  return t;
}

QStringList AveragedReport(const TSensorType& id, int address, const TAveragedTexts& t, const QDateTime& now) {
  // QStringList::value returns an empty string for a missing index, so a short list prints an
  // empty field instead of failing.
  auto quantity = [](const char* format, const QStringList& v) {
    return QString::asprintf(format, qUtf8Printable(v.value(0)), qUtf8Printable(v.value(1)), qUtf8Printable(v.value(2)));
  };
  const QString device = QString::asprintf(accuracytexts::kDevice, id.model, id.variant, id.inputType, id.supplyKind);
  return {now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
          QString::asprintf(accuracytexts::kSerialAddress, qUtf8Printable(device), static_cast<int>(id.serial), address),
          QStringLiteral(" "),
          quantity(accuracytexts::kCurrentLine, t.current),
          quantity(accuracytexts::kVoltageLine, t.voltage),
          quantity(accuracytexts::kActiveLine, t.active),
          quantity(accuracytexts::kReactiveLine, t.reactive),
          QStringLiteral(" ")};
}

QString PercentText(double tested, double reference) {
  // A zero reference gives two spaces instead of a division by zero; tested 9.9 with reference 10
  // gives "99.0".
  if (reference == 0) return QStringLiteral("  ");
  return FormatC("%3.1f", tested * 100 / reference);
}

}  // namespace morvell
