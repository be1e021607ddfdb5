/*
 * Builds CSV text for a journal and splits semicolon-separated list lines into cells. JournalCsv
 * first decides which columns hold times. It then writes each row through a widening step that
 * inserts an ISO copy beside those columns, quoting cells where needed.
 */
#include "journalcsv.h"

#include "journalsortkey.h"

namespace morvell {
namespace {

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Quotes only cells holding a comma, quote, CR or LF, doubling inner quotes: a"b becomes "a""b".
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

std::string JournalCsv(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows,
                       const TJournalCsvOptions& options) {
  // The time columns: every cell a time or empty, at least one a time.
  std::vector<bool> timeColumn(headers.size(), false);
  if (options.isoTimes) {
    for (size_t c = 0; c < headers.size(); ++c) {
      bool any = false, all = true;
      for (const auto& row : rows) {
        // Cells past a short row's end and blank cells are skipped, so they neither confirm nor
        // break a time column.
        if (c >= row.size() || row[c].find_first_not_of(" \t") == std::string::npos) continue;
        if (JournalIsoTime(row[c])) {
          any = true;
        } else {
          all = false;
          break;
        }
      }
      // A column of only blanks stays plain, because any remains false.
      timeColumn[c] = any && all;
    }
  }
  const auto widened = [&timeColumn](const std::vector<std::string>& cells, bool header) {
    std::vector<std::string> out;
    for (size_t c = 0; c < cells.size(); ++c) {
      out.push_back(cells[c]);
      // Cells beyond the header count are copied without an ISO cell.
      if (c < timeColumn.size() && timeColumn[c])
        out.push_back(header ? cells[c] + ", ISO 8601" : JournalIsoTime(cells[c]).value_or(std::string()));
    }
    return out;
  };
  std::string out = options.byteOrderMark ? "\xEF\xBB\xBF" : "";
  AppendRow(out, widened(headers, true));
  for (const auto& row : rows) AppendRow(out, widened(row, false));
  return out;
}

std::vector<std::string> JournalLineCells(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  // The <= lets a line ending in ';' reach its final empty piece, which is dropped: "a; b;" gives
  // {"a","b"}, while "a;;b" keeps its middle empty cell, and an empty line gives no cells.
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
