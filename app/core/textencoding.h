// Text files: the program writes UTF-8 and reads UTF-8 or Windows-1251;
// texts that travel to a device are Windows-1251 bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace morvell {

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark is dropped),
// Windows-1251 otherwise.
QString DecodeTextFile(const QByteArray& bytes);

QString FromWindows1251(const QByteArray& bytes);
// Characters without a Windows-1251 code become '?'.
QByteArray ToWindows1251(const QString& text);

}  // namespace morvell
