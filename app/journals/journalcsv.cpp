#include "journalcsv.h"

namespace morvell {
namespace {

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

void AppendCell(std::string& out, const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRow(std::string& out, const std::vector<std::string>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ',';
    AppendCell(out, cells[i]);
  }
  out += "\r\n";
}

}  // namespace

std::string JournalCsv(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows) {
  std::string out;
  AppendRow(out, headers);
  for (const auto& row : rows) AppendRow(out, row);
  return out;
}

std::vector<std::string> JournalLineCells(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (start <= line.size()) {
    const size_t end = line.find(';', start);
    if (end == std::string::npos) {
      const std::string rest = Trimmed(line.substr(start));
      if (!rest.empty()) cells.push_back(rest);
      break;
    }
    cells.push_back(Trimmed(line.substr(start, end - start)));
    start = end + 1;
  }
  return cells;
}

}  // namespace morvell
