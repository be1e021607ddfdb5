#include "code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace io4710 {
namespace {

// Length of the UTF-8 sequence that starts with `lead` and fits in `left`
// bytes with valid continuation bytes; 0 when it is broken.
size_t sequenceLength(const unsigned char* p, size_t left) {
  const unsigned char lead = p[0];
  size_t need = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) need = 1;
  else if ((lead & 0xF0) == 0xE0) need = 2;
  else if ((lead & 0xF8) == 0xF0) need = 3;
  else return 0;
  if (need >= left) return 0;
  for (size_t i = 1; i <= need; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return need + 1;
}

class Converter {
 public:
  explicit Converter(const char* codePage) : cd_(iconv_open(codePage, "UTF-8")) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // One character of `length` UTF-8 bytes; '?' when the code page lacks it.
  char convert(const unsigned char* p, size_t length) {
    char in[4];
    std::memcpy(in, p, length);
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = length, outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    const size_t done = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    // A single byte out, or the character has no place in the code page.
    if (done == static_cast<size_t>(-1) || sizeof out - outLeft != 1) return '?';
    return out[0];
  }

 private:
  iconv_t cd_;
};

}  // namespace

CodePageText fromUtf8(const char* utf8, const char* codePage, size_t maxChars) {
  CodePageText out;
  if (!utf8) return out;
  Converter converter(codePage);
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  const size_t length = std::strlen(utf8);
  while (out.sourceBytes < length && out.bytes.size() < maxChars) {
    const unsigned char* at = p + out.sourceBytes;
    const size_t n = sequenceLength(at, length - out.sourceBytes);
    if (n == 0) {
      out.bytes.push_back('?');
      ++out.sourceBytes;
      continue;
    }
    out.bytes.push_back(n == 1 ? static_cast<char>(*at) : converter.ok() ? converter.convert(at, n) : '?');
    out.sourceBytes += n;
  }
  return out;
}

}  // namespace io4710
