#pragma once
// The text of a seed file cut into sections of "key = value" entries:
//   # comment
//   [line 1]
//   wire_time = on
//   [transducer]
//   address = 5
// Blank lines and lines starting with '#' or ';' are skipped; a '#' after a
// blank ends the value. Keys may repeat (faults).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morvell::sim {

class SeedError : public std::runtime_error {
 public:
  SeedError(int line, const std::string& message)
      : std::runtime_error("seed line " + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

struct SeedEntry {
  std::string key, value;
  int line = 0;
};

struct SeedSection {
  std::string kind;   // first word in the brackets
  std::string label;  // the rest ("1" in [line 1])
  int line = 0;
  std::vector<SeedEntry> entries;
};

// Throws SeedError for text outside a section or a line that is no entry.
std::vector<SeedSection> parseSeedSections(std::string_view text);

}  // namespace morvell::sim
