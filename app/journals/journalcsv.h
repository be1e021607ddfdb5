// A journal as comma-separated values for a spreadsheet: a header row of
// the grid's columns, then one row per record; cells quoted where they
// hold a comma, a quote or a line break (RFC 4180), UTF-8, CRLF rows.
#pragma once

#include <string>
#include <vector>

namespace morvell {

std::string JournalCsv(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows);

// A list line's cells: split at ";", each without its surrounding blanks; a
// trailing empty cell after the last ";" is dropped.
std::vector<std::string> JournalLineCells(const std::string& line);

}  // namespace morvell
