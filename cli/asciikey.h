// Column names as stable ASCII keys: a header text of the program (Russian,
// with blanks and signs) spelled in lower-case Latin letters, digits and '_'.
#pragma once

#include <string>

namespace morvell::cli {

// Cyrillic letters transliterated, other letters and digits lower-cased, "№"
// as "number", every other run of characters one '_', none at the ends;
// empty when nothing is left.
std::string AsciiKey(const std::string& text);

}  // namespace morvell::cli
