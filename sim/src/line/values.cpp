/*
 * Parses the text of option values into numbers or switches, returning nullopt on any bad input
 * instead of throwing.
 */
#include "line/values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace morvell::sim {

std::optional<uint64_t> parseUnsigned(std::string_view s) {
  int base = 10;
  // size > 2 means a bare "0x" stays decimal, where the trailing x makes it fail.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  // The whole text must be consumed, so "12a" fails, and from_chars takes no sign for an unsigned
  // value.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<int64_t> parseSigned(std::string_view s) {
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  auto v = parseUnsigned(s);
  // The magnitude is capped at INT64_MAX, so INT64_MIN itself is rejected; "--5" fails because
  // only one minus is stripped.
  if (!v || *v > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  return negative ? -static_cast<int64_t>(*v) : static_cast<int64_t>(*v);
}

std::optional<double> parseReal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // strtod needs a terminated string, so the view is copied first.
  const std::string text(s);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // nan and inf pass every range check: no key takes them.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> parseSwitch(std::string_view s) {
  // Matching is exact and case-sensitive, so "On" is rejected.
  if (s == "on" || s == "yes" || s == "true" || s == "1") return true;
  if (s == "off" || s == "no" || s == "false" || s == "0") return false;
  return std::nullopt;
}

}  // namespace morvell::sim
