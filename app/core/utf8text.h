// The program's texts are UTF-8 literals in its sources; this turns one into
// a QString. (Nothing is translated: the program speaks Russian only.)
#pragma once

#include <QString>

#include <string>

namespace morvell {

inline QString Utf8(const char* text) { return QString::fromUtf8(text); }
inline QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace morvell
