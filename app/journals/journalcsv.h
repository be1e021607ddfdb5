// A journal as comma-separated values for a spreadsheet: a header row of
// the grid's columns, then one row per record; cells quoted where they
// hold a comma, a quote or a line break (RFC 4180), UTF-8 (with its
// byte-order mark unless asked not to), CRLF rows.
#pragma once

#include <string>
#include <vector>

namespace morvell {

struct TJournalCsvOptions {
  bool byteOrderMark = true;  // UTF-8 with its mark: desktop spreadsheets then read the Cyrillic right
  bool isoTimes = true;       // beside each time column, the same times in ISO 8601
};

// Every column whose cells are all times (and not all empty) is followed by
// a column "<header>, ISO 8601" with the times as spreadsheets read them.
std::string JournalCsv(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows,
                       const TJournalCsvOptions& options = {});

// A list line's cells: split at ";", each without its surrounding blanks; a
// trailing empty cell after the last ";" is dropped.
std::vector<std::string> JournalLineCells(const std::string& line);

}  // namespace morvell
