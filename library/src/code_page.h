#pragma once
// UTF-8 to the single-byte Cyrillic code pages the devices and old consoles
// speak, through the C library's iconv.
#include <cstddef>
#include <string>

namespace io4710 {

struct CodePageText {
  std::string bytes;       // one byte per character
  size_t sourceBytes = 0;  // UTF-8 bytes of the characters taken
};

// The first `maxChars` characters of `utf8` (NUL-terminated, may be null) in
// `codePage` (an iconv name: "CP1251", "CP866"). A character the code page
// lacks becomes '?'; so does each byte of a broken UTF-8 sequence.
CodePageText fromUtf8(const char* utf8, const char* codePage, size_t maxChars);

}  // namespace io4710
