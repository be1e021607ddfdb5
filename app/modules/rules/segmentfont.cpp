#include "segmentfont.h"

namespace morvell::modules {
namespace {

enum : uint16_t {
  A1 = 1u << 0, A2 = 1u << 1, B = 1u << 2, C = 1u << 3, D2 = 1u << 4, D1 = 1u << 5, E = 1u << 6, F = 1u << 7,
  H = 1u << 8, I = 1u << 9, J = 1u << 10, G2 = 1u << 11, M = 1u << 12, L = 1u << 13, K = 1u << 14, G1 = 1u << 15,
};
constexpr uint16_t A = A1 | A2, D = D1 | D2, G = G1 | G2;

struct TGlyph {
  uint8_t code;
  uint16_t mask;
};

// Windows-1251 codes; a Cyrillic capital that looks like a Latin letter or
// a digit shares its mask.
constexpr TGlyph kFont[] = {
    {'0', A | B | C | D | E | F}, {'1', B | C | J}, {'2', A | B | G | E | D}, {'3', A | B | C | D | G2},
    {'4', F | G | B | C}, {'5', A | F | G | C | D}, {'6', A | F | G | E | C | D}, {'7', A | B | C},
    {'8', A | B | C | D | E | F | G}, {'9', A | B | C | D | F | G},
    {'-', G}, {'_', D}, {'+', G | I | L}, {'*', G | H | I | J | K | L | M}, {'/', J | K}, {'\\', H | M},
    {'=', G | D}, {'(', J | M}, {')', H | K}, {'<', J | M}, {'>', H | K}, {'\'', I}, {'"', F | I},
    {'A', A | B | C | E | F | G}, {'B', A | B | C | D | G2 | I | L}, {'C', A | D | E | F},
    {'D', A | B | C | D | I | L}, {'E', A | D | E | F | G}, {'F', A | E | F | G1}, {'G', A | C | D | E | F | G2},
    {'H', B | C | E | F | G}, {'I', A | D | I | L}, {'J', B | C | D | E}, {'K', E | F | G1 | J | M},
    {'L', D | E | F}, {'M', B | C | E | F | H | J}, {'N', B | C | E | F | H | M}, {'O', A | B | C | D | E | F},
    {'P', A | B | E | F | G}, {'Q', A | B | C | D | E | F | M}, {'R', A | B | E | F | G | M},
    {'S', A | C | D | F | G}, {'T', A | I | L}, {'U', B | C | D | E | F}, {'V', E | F | K | J},
    {'W', B | C | E | F | K | M}, {'X', H | J | K | M}, {'Y', H | J | L}, {'Z', A | D | J | K},
    // Cyrillic capitals (Windows-1251 0xC0..0xDF).
    {0xC0, A | B | C | E | F | G},          // А as A
    {0xC1, A | F | G | E | C | D},          // Б as 6
    {0xC2, A | B | C | D | G2 | I | L},     // В as B
    {0xC3, A | E | F},                      // Г
    {0xC4, A2 | B | C | D | K | I | G},     // Д
    {0xC5, A | D | E | F | G},              // Е as E
    {0xC6, H | I | J | K | L | M | G},      // Ж
    {0xC7, A | B | C | D | G2},             // З as 3
    {0xC8, B | C | E | F | J | K},          // И
    {0xC9, A1 | B | C | E | F | J | K},     // Й
    {0xCA, E | F | G1 | J | M},             // К as K
    {0xCB, B | C | K | J | A2},             // Л
    {0xCC, B | C | E | F | H | J},          // М as M
    {0xCD, B | C | E | F | G},              // Н as H
    {0xCE, A | B | C | D | E | F},          // О as O
    {0xCF, A | B | C | E | F},              // П
    {0xD0, A | B | E | F | G},              // Р as P
    {0xD1, A | D | E | F},                  // С as C
    {0xD2, A | I | L},                      // Т as T
    {0xD3, B | C | D | F | G},              // У
    {0xD4, A | B | F | G | I | L},          // Ф
    {0xD5, H | J | K | M},                  // Х as X
    {0xD6, C | D | E | F | L | B},          // Ц
    {0xD7, F | G | B | C},                  // Ч as 4
    {0xD8, B | C | D | E | F | L},          // Ш
    {0xD9, B | C | D | E | F | L | M},      // Щ
    {0xDA, A1 | I | L | D | G2 | C},        // Ъ
    {0xDB, B | C | E | F | D1 | G1 | L},    // Ы
    {0xDC, E | F | D | G | C},              // Ь
    {0xDD, A | B | C | D | G2},             // Э
    {0xDE, E | F | G1 | I | L | A2 | B | C | D2},  // Ю
    {0xDF, A | B | C | F | G | K},          // Я
};

constexpr uint8_t kPoint = '.';

}  // namespace

uint8_t SegmentUpper(uint8_t code) {
  if ((code >= 97 && code <= 122) || code >= 224) return static_cast<uint8_t>(code - 32);
  return code;
}

uint16_t SegmentMask(uint8_t code) {
  const uint8_t upper = SegmentUpper(code);
  for (const TGlyph& g : kFont)
    if (g.code == upper) return g.mask;
  return 0;
}

TSegmentLine LayoutSegments(std::string_view text) {
  TSegmentLine line{};
  int cell = -1;
  bool pointFree = false;  // the current cell has a character and no point yet
  for (char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    if (code == kPoint && pointFree) {
      line[static_cast<size_t>(cell)].point = true;
      pointFree = false;
      continue;
    }
    if (++cell >= kSegmentCells) break;
    if (code == kPoint) {  // a point with no character before it: a blank cell with its point
      line[static_cast<size_t>(cell)].point = true;
      pointFree = false;
      continue;
    }
    line[static_cast<size_t>(cell)].mask = SegmentMask(code);
    pointFree = true;
  }
  return line;
}

}  // namespace morvell::modules
