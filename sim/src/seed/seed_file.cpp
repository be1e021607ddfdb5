/*
 * Splits seed text into lines numbered from 1 for error messages. Blank lines and whole-line
 * comments are skipped, and a comment that follows a blank is cut off. A bracketed line opens a
 * new section, and each key = value line joins the latest section.
 */
#include "seed/seed_file.h"

namespace morvell::sim {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view stripComment(std::string_view s) {
  // Starting at 1 is enough, because after trim a '#' at position 0 means the line was already
  // skipped.
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i] == '#' && (s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
  return s;
}

}  // namespace

std::vector<SeedSection> parseSeedSections(std::string_view text) {
  std::vector<SeedSection> sections;
  int number = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    // A last line with no newline empties text and ends the loop.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++number;
    std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    // The result cannot be empty: the cut comes after a blank that follows a non-blank first
    // character.
    line = trim(stripComment(line));
    if (line.front() == '[') {
      // A lone "[" fails here too, since its first and last characters are the same '['.
      if (line.back() != ']') throw SeedError(number, "section header without ']'");
      std::string_view inner = trim(line.substr(1, line.size() - 2));
      const size_t sp = inner.find_first_of(" \t");
      SeedSection s;
      s.kind = std::string(inner.substr(0, sp));
      // The label is whatever follows the first blank or tab, trimmed; "[line  1]" gives label
      // "1".
      s.label = sp == std::string_view::npos ? "" : std::string(trim(inner.substr(sp)));
      s.line = number;
      if (s.kind.empty()) throw SeedError(number, "empty section name");
      sections.push_back(std::move(s));
      continue;
    }
    // The split is at the first '=', so a value may itself contain '='.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) throw SeedError(number, "expected 'key = value'");
    if (sections.empty()) throw SeedError(number, "entry before the first [section]");
    SeedEntry e{std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1))), number};
    if (e.key.empty()) throw SeedError(number, "entry without a key");
    sections.back().entries.push_back(std::move(e));
  }
  return sections;
}

}  // namespace morvell::sim
