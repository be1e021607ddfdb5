#include "journalrow.h"

#include <set>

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

// The record number as an integer when it is one.
Value NumberCell(const std::string& text) {
  const std::string t = Trimmed(text);
  int64_t n = 0;
  if (!t.empty() && t.find_first_not_of("0123456789") == std::string::npos && ParseNumber(t, 0, INT64_MAX, n))
    return Value::Integer(n);
  return Value::Text(t);
}

// Names as given; an empty one becomes "column<k>", a repeated one gets "_<k>".
void AddName(JournalLayout& layout, const std::string& name, size_t k) {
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
    row.Add(layout.names[c], s == 0 ? NumberCell(text) : Value::Text(Trimmed(text)));
  }
  return row;
}

Row JournalGridRow(const JournalLayout& layout, const std::vector<std::string>& cells) {
  Row row;
  for (size_t c = 0; c < layout.names.size(); ++c) {
    const std::string text = c < cells.size() ? cells[c] : std::string();
    row.Add(layout.names[c], c == 0 ? NumberCell(text) : Value::Text(Trimmed(text)));
  }
  return row;
}

}  // namespace morvell::cli
