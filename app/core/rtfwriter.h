// A plain RTF document of text lines: the few control words a word
// processor needs, non-ASCII characters as \uN escapes.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace morvell {

QByteArray RtfDocument(const QStringList& lines);

// One line's text with RTF escapes.
QByteArray RtfEscape(const QString& text);

}  // namespace morvell
