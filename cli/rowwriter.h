// The three output formats.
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
  // Writes what is held back; false when the output failed.
  virtual bool Finish() { return true; }
};

// How the text format lays its rows out.
enum class TextLayout {
  // Every row held back and written at the end, the columns as wide as their
  // widest value: all rows aligned (a run stopped by Ctrl-C writes the rows it has).
  Measured,
  // Each row written at once in fixed widths taken from the first row (its
  // values, their least widths, numbers with decimals at least
  // kStreamNumberWidth wide, integers with room for two more digits).
  Streamed,
  // One "name  value" line per column, a blank line between rows.
  NameValue,
};

inline constexpr size_t kStreamNumberWidth = 10;
inline constexpr size_t kStreamIntegerSlack = 2;

// text: aligned columns under a header line, two blanks apart, numbers to
//   the right, texts to the left, laid out as `layout` says;
// csv: one header row, fields quoted as RFC 4180 asks, lines ending in CR LF;
// json: one object per line, keys as the CSV header, numbers as JSON
//   numbers; an integer with a display text has it beside it as "<key>_text".
// CSV and JSON rows are written and flushed at once.
std::unique_ptr<RowWriter> MakeRowWriter(Format format, std::ostream& out, TextLayout layout = TextLayout::Measured);

// A CSV field, quoted when it holds a comma, a quote, CR or LF.
std::string CsvField(const std::string& text);
// A JSON string literal with its quotes.
std::string JsonString(const std::string& text);

}  // namespace morvell::cli
