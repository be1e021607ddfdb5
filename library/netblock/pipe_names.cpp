/*
 * Turns a line's pipe name into its TCP port. The number after "Morvell" becomes an offset, which
 * is added to the base port.
 */
#include "pipe_names.h"

namespace io4710 {

std::optional<int> linePortOffset(std::string_view pipe) {
  // substr clamps to the string's length, so a name shorter than the prefix simply compares
  // unequal.
  if (pipe.substr(0, kLinePipeName.size()) != kLinePipeName) return std::nullopt;
  const std::string_view number = pipe.substr(kLinePipeName.size());
  if (number.empty()) return 0;
  if (number.size() > 2 || number.front() == '0') return std::nullopt;
  int n = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // "Morvell1" gets past the digit checks with n = 1 and is refused here.
  if (n < 2 || n > kLastLineNumber) return std::nullopt;
  return n;
}

std::optional<uint16_t> linePort(std::string_view pipe, uint16_t basePort) {
  const std::optional<int> offset = linePortOffset(pipe);
  // The sum is computed in int, so with base 65530, "Morvell7" gives 65537 and returns nothing
  // instead of wrapping.
  if (!offset || basePort == 0 || basePort + *offset > 65535) return std::nullopt;
  return static_cast<uint16_t>(basePort + *offset);
}

}  // namespace io4710
