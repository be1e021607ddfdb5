// Log line writer: appends "text, 25 blanks, local date and time, LF" to a
// file, creating it when it is missing.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace morvell {

// The crash log and its size limit.
inline constexpr const char* kCrashLogName = "Err.log";
inline constexpr int64_t kCrashLogLimit = 800000;

// The line as written (UTF-8, ending with a single 0x0A byte).
QByteArray FormatLogLine(const QString& text, const QDateTime& when);

// Appends one line. False when the file cannot be opened or the line cannot
// be written whole; nothing is written then.
bool AppendLogLine(const QString& text, const QString& path);

// As above; when the existing file is larger than `sizeLimit` bytes it is
// replaced by a file holding only the new line.
bool AppendLogLine(const QString& text, const QString& path, int64_t sizeLimit);

}  // namespace morvell
