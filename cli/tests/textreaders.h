// Readers of what morvell-cli prints, written apart from its writers: CSV as
// RFC 4180 has it, and JSON objects.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvell::cli::testing {

// Records of a CSV text (quoted fields, doubled quotes, CR LF or LF);
// nullopt for a malformed text.
std::optional<std::vector<std::vector<std::string>>> ParseCsv(const std::string& text);

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // a string's value, or a number as written
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;
  std::vector<std::string> order;  // the members' keys as written
};

// One JSON value that fills the whole text (blanks around it allowed).
std::optional<JsonValue> ParseJson(const std::string& text);

// Each non-empty line as one JSON object; nullopt when one is not.
std::optional<std::vector<JsonValue>> ParseJsonLines(const std::string& text);

// Lines of a text (without the line ends).
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace morvell::cli::testing
