// What a network client sends to this PC's service: blocks, parameters and
// counts in any order and size. The served line is a stand-in that fills
// what it is asked for.
#include <cstring>

#include "connection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  const auto read = [&](uint8_t* out, size_t n) {
    if (size - at < n) return false;
    std::memcpy(out, data + at, n);
    at += n;
    return true;
  };
  size_t written = 0;
  const auto write = [&](const uint8_t*, size_t n) {
    written += n;
    return true;
  };
  const auto run = [](uint16_t, uint8_t command, const uint8_t*, uint8_t* out, int32_t expected, uint8_t, uint32_t) {
    if (expected > 0) std::memset(out, command, static_cast<size_t>(expected));
    return command & 1;
  };
  morvell::net::ServeConnection(read, write, run, 0x10000);
  return 0;
}
