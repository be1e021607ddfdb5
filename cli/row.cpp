/*
 * Turns values into text and parses the command line's numbers and address lists. Plain renders
 * each Value kind. HexText and Value::Hex build the "0x" display text that AddressValue uses.
 * ParseNumber is the one number parser, and ParseAddressList calls it for every item and every
 * range end.
 */
#include "row.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

namespace morvell::cli {

std::string Plain(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Text: return v.text;
    case Value::Kind::Integer: return v.display.empty() ? std::to_string(v.integer) : v.display;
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
  // A bare "0x" is not taken as hex and then fails as decimal. The sign check rejects "-5" and
  // "0x-5" alike.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  if (*first == '-' || *first == '+') return false;
  int64_t value = 0;
  const auto r = std::from_chars(first, last, value, hex ? 16 : 10);
  // Trailing characters fail the parse, so "12ab" is rejected rather than read as 12.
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

Value Value::Hex(uint32_t v, int digits) {
  Value value = Integer(v);
  value.display = HexText(v, digits);
  return value;
}

Value AddressValue(int address) { return Value::Hex(static_cast<uint32_t>(address), 4); }

bool ParseAddressList(const std::string& text, int min, int max, std::vector<int>& out) {
  std::vector<int> list;
  std::set<int> seen;
  std::istringstream in(text);
  std::string item;
  // getline yields no empty item after a final ',', so a trailing comma has to be rejected here.
  // An empty item anywhere else fails ParseNumber.
  if (text.empty() || text.back() == ',') return false;
  while (std::getline(in, item, ',')) {
    int64_t first = 0, last = 0;
    const size_t dash = item.find('-');
    if (dash == std::string::npos) {
      if (!ParseNumber(item, min, max, first)) return false;
      last = first;
    } else if (!ParseNumber(item.substr(0, dash), min, max, first) ||
               !ParseNumber(item.substr(dash + 1), min, max, last) || first > last) {
      return false;
    }
    // Ranges expand in order and repeats are dropped, so "1-3,2,5" gives 1, 2, 3, 5.
    for (int64_t a = first; a <= last; ++a)
      if (seen.insert(static_cast<int>(a)).second) list.push_back(static_cast<int>(a));
  }
  out = std::move(list);
  return !out.empty();
}

}  // namespace morvell::cli
