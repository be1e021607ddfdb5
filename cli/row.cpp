#include "row.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace morvell::cli {

std::string Plain(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Text: return v.text;
    case Value::Kind::Integer: return std::to_string(v.integer);
    case Value::Kind::Number: {
      if (!std::isfinite(v.number)) return {};
      char buffer[64];
      const double n = v.number == 0 ? 0.0 : v.number;  // no "-0.0"
      const auto r = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::fixed, v.decimals);
      std::string text(buffer, r.ptr);
      // A value that rounds to zero keeps no minus sign.
      if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
      return text;
    }
  }
  return {};
}

const Value* Row::Find(const std::string& name) const {
  for (const auto& [n, v] : columns)
    if (n == name) return &v;
  return nullptr;
}

bool ParseNumber(const std::string& text, int64_t min, int64_t max, int64_t& out) {
  if (text.empty()) return false;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  if (*first == '-' || *first == '+') return false;
  int64_t value = 0;
  const auto r = std::from_chars(first, last, value, hex ? 16 : 10);
  if (r.ec != std::errc() || r.ptr != last) return false;
  if (value < min || value > max) return false;
  out = value;
  return true;
}

std::string HexText(uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
  return buffer;
}

}  // namespace morvell::cli
