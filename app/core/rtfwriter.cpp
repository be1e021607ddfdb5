#include "core/rtfwriter.h"

namespace morvell {

QByteArray RtfEscape(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out.append('\\').append(static_cast<char>(u));
    } else if (u == u'\t') {
      out.append("\\tab ");
    } else if (u == u'\r' || u == u'\n') {
      out.append("\\line ");
    } else if (u >= 0x20 && u < 0x80) {
      out.append(static_cast<char>(u));
    } else if (u < 0x20) {
      // Other control characters have no place in a document.
    } else {
      // \uN takes a signed 16-bit number; "?" is what a reader without
      // Unicode shows. Surrogate pairs go as two escapes.
      out.append("\\u").append(QByteArray::number(static_cast<int16_t>(u))).append('?');
    }
  }
  return out;
}

QByteArray RtfDocument(const QStringList& lines) {
  QByteArray rtf(
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1"
      "{\\fonttbl{\\f0\\fmodern\\fcharset204 Courier New;}}"
      "\\pard\\f0\\fs20 ");
  for (const QString& line : lines) {
    rtf.append(RtfEscape(line)).append("\\par\n");
  }
  rtf.append("}\n");
  return rtf;
}

}  // namespace morvell
