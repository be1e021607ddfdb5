#include "asciikey.h"

#include <cstdint>

namespace morvell::cli {

namespace {

// а .. я (U+0430 .. U+044F) in Latin letters.
// The hard and soft signs are spelled as nothing (kSilent), not as a gap.
constexpr const char kSilent[] = "'";
const char* const kLetters[32] = {"a",  "b",  "v",  "g",    "d",     "e", "zh",    "z",  "i",  "y",  "k",
                                  "l",  "m",  "n",  "o",    "p",     "r", "s",     "t",  "u",  "f",  "kh",
                                  "ts", "ch", "sh", "shch", kSilent, "y", kSilent, "e", "yu", "ya"};

constexpr char32_t kNumeroSign = 0x2116;

// The next code point of UTF-8 `text` from `i` (advanced); a broken byte is
// taken as itself.
char32_t NextCodePoint(const std::string& text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) extra = 0;
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) c = (c << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
  i += static_cast<size_t>(extra) + 1;
  return c;
}

std::string Spelled(char32_t c) {
  if (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::string(1, static_cast<char>(c));
  if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 'a'));
  if (c >= 0x0410 && c <= 0x042F) c += 0x20;  // upper-case Cyrillic
  if (c >= 0x0430 && c <= 0x044F) return kLetters[c - 0x0430];
  if (c == 0x0401 || c == 0x0451) return "e";
  if (c == kNumeroSign) return "number";
  return {};
}

}  // namespace

std::string AsciiKey(const std::string& text) {
  std::string key;
  bool gap = false;
  for (size_t i = 0; i < text.size();) {
    const std::string spelled = Spelled(NextCodePoint(text, i));
    if (spelled == kSilent) continue;
    if (spelled.empty()) {
      gap = true;
      continue;
    }
    if (gap && !key.empty()) key += '_';
    gap = false;
    key += spelled;
  }
  return key;
}

}  // namespace morvell::cli
