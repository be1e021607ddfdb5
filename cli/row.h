// One output row: named values in column order, each a text, an integer or a
// number with the decimals of the device's resolution.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace morvell::cli {

struct Value {
  enum class Kind { Text, Integer, Number };
  Kind kind = Kind::Text;
  std::string text;
  int64_t integer = 0;
  double number = 0;
  int decimals = 0;
  size_t width = 0;  // text format: the least width of the column (a text that varies)
  // An integer shown otherwise in text and CSV ("0x0001"); JSON gives the
  // number, and this text beside it under "<name>_text".
  std::string display;

  static Value Text(std::string t, size_t width = 0) { return {Kind::Text, std::move(t), 0, 0, 0, width, {}}; }
  static Value Integer(int64_t v) { return {Kind::Integer, {}, v, 0, 0, 0, {}}; }
  static Value Number(double v, int decimals) { return {Kind::Number, {}, 0, v, decimals, 0, {}}; }
  // An integer shown in hex with "0x" and at least `digits` digits.
  static Value Hex(uint32_t v, int digits);
};

// The value as a text: integers in decimal (or their display text), numbers
// in fixed notation with their decimals and '.' whatever the locale; a number
// that is not finite is an empty text.
std::string Plain(const Value& v);

struct Row {
  std::vector<std::pair<std::string, Value>> columns;

  void Add(std::string name, Value v) { columns.emplace_back(std::move(name), std::move(v)); }
  // The value of a column, or nullptr.
  const Value* Find(const std::string& name) const;
};

// A number text as the command line takes it: decimal, or hexadecimal with
// "0x"; false for anything else or a value outside [min, max].
bool ParseNumber(const std::string& text, int64_t min, int64_t max, int64_t& out);

// "0x" and the value in upper-case hex with at least `digits` digits.
std::string HexText(uint32_t value, int digits);

// A device address as the program shows it in its device list: "0x0001".
Value AddressValue(int address);

// A list of device addresses: items separated by ',', each an address or a
// range "A-B" (A <= B), decimal or 0x hex, within [min, max]; in the order
// given, each address once. False for anything else.
bool ParseAddressList(const std::string& text, int min, int max, std::vector<int>& out);

}  // namespace morvell::cli
