#include "journalrow.h"

#include <cstdlib>
#include <set>

#include "asciikey.h"

#include "journalcolumns.h"
#include "journalrecord.h"

namespace morvell::cli {

namespace {

constexpr int kListWidth = 1000;  // wide enough that no section the viewer shows has width 0

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A cell that is a plain decimal number ("12", "-0.5", "50.000", no leading
// zeros) as that number with its decimals, so that JSON gives a number and
// the text and CSV formats the same text; anything else as its text.
Value NumberCell(const std::string& text) {
  const std::string t = Trimmed(text);
  const size_t sign = t.find_first_not_of('-') == 1 ? 1 : 0;
  const size_t point = t.find('.');
  const std::string whole = t.substr(sign, point == std::string::npos ? std::string::npos : point - sign);
  const std::string fraction = point == std::string::npos ? std::string() : t.substr(point + 1);
  const bool plain = !whole.empty() && whole.size() <= 15 && whole.find_first_not_of("0123456789") == std::string::npos &&
                     (whole.size() == 1 || whole[0] != '0') && (point == std::string::npos || !fraction.empty()) &&
                     fraction.size() <= 6 && fraction.find_first_not_of("0123456789") == std::string::npos;
  if (!plain) return Value::Text(t);
  Value value = Value::Number(std::strtod(t.c_str(), nullptr), static_cast<int>(fraction.size()));
  if (point == std::string::npos) {
    int64_t n = 0;
    ParseNumber(whole, 0, INT64_MAX, n);
    value = Value::Integer(sign ? -n : n);
  }
  // Only where the number gives back the very text.
  return Plain(value) == t ? value : Value::Text(t);
}

// Names as stable ASCII keys of the header texts; an empty one becomes
// "column<k>", a repeated one gets "_<k>".
void AddName(JournalLayout& layout, const std::string& header, size_t k) {
  const std::string name = AsciiKey(header);
  std::string n = name.empty() ? "column" + std::to_string(k) : name;
  for (const auto& taken : layout.names)
    if (taken == n) n += "_" + std::to_string(k);
  layout.names.push_back(n);
}

}  // namespace

bool JournalLayoutFor(int code, uint8_t variant, uint8_t powerKind, const std::vector<std::string>& gridColumns,
                      JournalLayout& layout) {
  layout = {};
  if (code == kJournalProfiles) {
    layout.grid = true;
    AddName(layout, kJournalNumberHeader, 0);
    for (size_t k = 0; k < gridColumns.size(); ++k) AddName(layout, gridColumns[k], k + 1);
    return true;
  }
  const auto columns = JournalColumns(code, variant, powerKind, kListWidth);
  if (!columns) return false;
  AddName(layout, kJournalNumberHeader, 0);
  layout.sections.push_back(0);
  for (int s = 0; s < kJournalListSections; ++s) {
    if (columns->widths[static_cast<size_t>(s)] == 0) continue;
    AddName(layout, columns->headers[static_cast<size_t>(s)], static_cast<size_t>(s + 1));
    layout.sections.push_back(s + 1);
  }
  return true;
}

Row JournalListRow(const JournalLayout& layout, const std::string& line) {
  // Sections 0..6; what follows a seventh ";" stays in the last section.
  std::vector<std::string> sections;
  size_t start = 0;
  while (sections.size() < kJournalListSections) {
    const size_t semicolon = line.find(';', start);
    if (semicolon == std::string::npos) break;
    sections.push_back(line.substr(start, semicolon - start));
    start = semicolon + 1;
  }
  sections.push_back(line.substr(start));
  Row row;
  for (size_t c = 0; c < layout.names.size(); ++c) {
    const size_t s = static_cast<size_t>(layout.sections[c]);
    const std::string text = s < sections.size() ? sections[s] : std::string();
    row.Add(layout.names[c], NumberCell(text));
  }
  return row;
}

Row JournalGridRow(const JournalLayout& layout, const std::vector<std::string>& cells) {
  Row row;
  for (size_t c = 0; c < layout.names.size(); ++c) {
    const std::string text = c < cells.size() ? cells[c] : std::string();
    row.Add(layout.names[c], NumberCell(text));
  }
  return row;
}

}  // namespace morvell::cli
