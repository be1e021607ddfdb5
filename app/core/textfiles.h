// Reading and writing whole text files: written as UTF-8 through a
// temporary file and a rename (a failed write leaves the old file whole),
// read as UTF-8 or Windows-1251.
#pragma once

#include <QString>

#include <optional>

namespace morvell {

// The text of a file, or nothing when it cannot be read.
std::optional<QString> ReadTextFile(const QString& path);

// Replaces the file by `text` in UTF-8; false when it could not be written.
bool WriteTextFile(const QString& path, const QString& text);

}  // namespace morvell
