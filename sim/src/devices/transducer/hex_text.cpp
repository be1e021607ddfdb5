/*
 * Parses hex byte text: spaces and commas are skipped, any other non-hex character rejects the
 * whole text, and the remaining digits, which must be even in count, pair into bytes.
 */
#include "devices/transducer/hex_text.h"

#include <cctype>
#include <string>

namespace morvell::sim::transducer {

std::optional<Bytes> hexBytes(std::string_view s) {
  Bytes out;
  std::string digits;
  for (char c : s)
    if (std::isxdigit(static_cast<unsigned char>(c)))
      digits += c;
    else if (c != ' ' && c != ',')
      return std::nullopt;
  if (digits.size() % 2) return std::nullopt;
  for (size_t i = 0; i < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return out;
}

}  // namespace morvell::sim::transducer
