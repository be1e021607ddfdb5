// UTF-8 to the single-byte Cyrillic code pages: the characters each page has,
// '?' for the rest and for broken UTF-8, and the cut at a character count.
#include <gtest/gtest.h>

#include <string>

#include "code_page.h"

namespace {

using io4710::fromUtf8;

struct Case {
  const char* codePage;
  const char* utf8;
  size_t maxChars;
  std::string bytes;
  size_t sourceBytes;
};

const Case kCases[] = {
    {"CP1251", "Ток A1", 8, "\xD2\xEE\xEA A1", 9},
    {"CP1251", "Ёё№€", 8, "\xA8\xB8\xB9\x88", 10},
    {"CP1251", "a\xE4\xB8\xAD" "b", 8, "a?b", 5},          // no place in the page
    {"CP1251", "a\xD0" "b", 8, "a?b", 3},                  // a lead byte without its tail
    {"CP1251", "\xFF\x80", 8, "??", 2},                    // bytes that start nothing
    {"CP1251", "Привет, мир", 6, "\xCF\xF0\xE8\xE2\xE5\xF2", 12},
    {"CP866", "Пар", 8, "\x8F\xA0\xE0", 6},
    {"CP866", "Ёё", 8, "\xF0\xF1", 4},
    {"CP1251", "", 8, "", 0},
};

TEST(CodePage, CharactersCutsAndReplacements) {
  for (const Case& c : kCases) {
    const io4710::CodePageText t = fromUtf8(c.utf8, c.codePage, c.maxChars);
    EXPECT_EQ(t.bytes, c.bytes) << c.codePage << " " << c.utf8;
    EXPECT_EQ(t.sourceBytes, c.sourceBytes) << c.codePage << " " << c.utf8;
  }
  EXPECT_TRUE(fromUtf8(nullptr, "CP1251", 8).bytes.empty());
}

}  // namespace
