// The three output formats. Each row is written and flushed at once.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "row.h"

namespace morvell::cli {

enum class Format { Text, Csv, Json };

// "text", "csv" or "json"; false for anything else.
bool ParseFormat(const std::string& name, Format& out);

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // Writes one row (and the header before the first); false when the output failed.
  virtual bool Write(const Row& row) = 0;
};

// text: aligned columns under a header line, two blanks apart, each column
//   as wide as its header, its value in the first row (numbers with room for
//   two more digits) or the value's least width; a wider value later widens
//   the column from that row on; numbers to the right, texts to the left;
// csv: one header row, fields quoted as RFC 4180 asks, lines ending in CR LF;
// json: one object per line, keys as the CSV header, numbers as JSON numbers.
std::unique_ptr<RowWriter> MakeRowWriter(Format format, std::ostream& out);

// A CSV field, quoted when it holds a comma, a quote, CR or LF.
std::string CsvField(const std::string& text);
// A JSON string literal with its quotes.
std::string JsonString(const std::string& text);

}  // namespace morvell::cli
