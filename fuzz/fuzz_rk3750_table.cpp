// The analog input module's table file parser with any bytes: nothing is
// read beyond the 524 bytes, a shorter input is refused, the name stays
// within its 6 bytes and stops at the first zero, and a parsed table
// written again parses to the same start, step and numbers.
#include <cstring>

#include "fuzz_check.h"
#include "tablefile.h"

using morvell::fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace morvell::rk3750;
  const auto file = ParseTableFile(data, size);
  check(file.has_value() == (size >= kFileSize));
  if (!file) return 0;
  check(file->info.name.size() <= kFileNameBytes);
  check(file->info.name.find('\0') == std::string::npos);
  check(file->info.start >= -128 && file->info.start <= 127);
  check(file->info.step >= 0 && file->info.step <= 255);
  check(file->marked == (data[0] == 0x01 && data[1] == 0x56 && data[2] == 0x23 && data[3] == 0x87));
  const auto bytes = TableFileBytes(file->info, file->values);
  check(bytes.size() == kFileSize);
  check(std::memcmp(bytes.data() + 12, data + 12, kFileSize - 12) == 0);
  const auto again = ParseTableFile(bytes.data(), bytes.size());
  check(again && again->marked);
  check(again->info.start == file->info.start && again->info.step == file->info.step);
  check(again->values == file->values);
  check(again->info.name == file->info.name.substr(0, kNameLimit));
  return 0;
}
