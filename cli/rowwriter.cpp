/*
 * Writes Rows as text, CSV or JSON through the RowWriter interface, and MakeRowWriter picks the
 * writer from the format and, for text only, the layout. The text writers share helpers that turn
 * a row into its names, its Plain texts and its alignment flags. AlignedLine then lays these out
 * at widths counted in UTF-8 characters. The measured writer holds every row until Finish, while
 * the streamed one fixes its widths from the first row and writes at once. Every Write and Finish
 * returns whether the stream is still good after flushing.
 */
#include "rowwriter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace morvell::cli {

bool ParseFormat(const std::string& name, Format& out) {
  if (name == "text") out = Format::Text;
  else if (name == "csv") out = Format::Csv;
  else if (name == "json") out = Format::Json;
  else return false;
  return true;
}

std::string CsvField(const std::string& text) {
  // Fields without a comma, quote, CR or LF go out bare. Otherwise each quote is doubled inside
  // surrounding quotes, so a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
          out += buffer;
        } else {
          out += c;  // UTF-8 passes as it is
        }
    }
  }
  return out + '"';
}

namespace {

// Characters on a terminal: UTF-8 continuation bytes take no room.
size_t DisplayWidth(const std::string& text) {
  // Counts every byte except those of the form 10xxxxxx, so "Тест" (8 bytes) has width 4.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(),
                                           [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, size_t width, bool right, bool last) {
  // A text wider than the width gets no padding and is not cut. A left-aligned last column gets no
  // trailing blanks.
  const size_t pad = width > DisplayWidth(text) ? width - DisplayWidth(text) : 0;
  if (right) return std::string(pad, ' ') + text;
  return last ? text : text + std::string(pad, ' ');
}

// Columns two blanks apart; numbers (and their headers) to the right.
std::string AlignedLine(const std::vector<std::string>& texts, const std::vector<size_t>& widths,
                        const std::vector<bool>& right) {
  std::string line;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) line += "  ";
    // Columns beyond the given widths or flags get width 0 and left alignment.
    line += Padded(texts[i], i < widths.size() ? widths[i] : 0, i < right.size() && right[i], i + 1 == texts.size());
  }
  // When the line is all blanks, find_last_not_of returns npos and npos + 1 wraps to 0, so the
  // whole line is erased.
  line.erase(line.find_last_not_of(' ') + 1);  // empty texts at the end leave no blanks
  return line;
}

std::vector<std::string> Names(const Row& row) {
  std::vector<std::string> names;
  for (const auto& column : row.columns) names.push_back(column.first);
  return names;
}

std::vector<std::string> Texts(const Row& row) {
  std::vector<std::string> texts;
  for (const auto& column : row.columns) texts.push_back(Plain(column.second));
  return texts;
}

std::vector<bool> RightAligned(const Row& row) {
  std::vector<bool> right;
  for (const auto& column : row.columns) right.push_back(column.second.kind != Value::Kind::Text);
  return right;
}

// All rows held back; on Finish each column is as wide as its widest text.
class MeasuredTextWriter : public RowWriter {
 public:
  explicit MeasuredTextWriter(std::ostream& out) : out_(out) {}
  bool Write(const Row& row) override {
    // Only the first row sets the header and the alignment, and a column past the header's count
    // is never measured.
    if (rows_.empty()) {
      header_ = Names(row);
      right_ = RightAligned(row);
    }
    rows_.push_back(Texts(row));
    return true;
  }
  bool Finish() override {
    // With no rows, not even the header is written.
    if (rows_.empty()) return true;
    std::vector<size_t> widths;
    for (const std::string& name : header_) widths.push_back(DisplayWidth(name));
    for (const auto& texts : rows_)
      for (size_t i = 0; i < texts.size() && i < widths.size(); ++i)
        widths[i] = std::max(widths[i], DisplayWidth(texts[i]));
    out_ << AlignedLine(header_, widths, right_) << '\n';
    for (const auto& texts : rows_) out_ << AlignedLine(texts, widths, right_) << '\n';
    // Clearing the rows lets a later Write start a new table with a fresh header.
    rows_.clear();
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  std::ostream& out_;
  std::vector<std::string> header_;
  std::vector<bool> right_;
  std::vector<std::vector<std::string>> rows_;
};

// Each row at once, in the widths the first row sets.
class StreamedTextWriter : public RowWriter {
 public:
  explicit StreamedTextWriter(std::ostream& out) : out_(out) {}
  bool Write(const Row& row) override {
    if (widths_.empty()) {
      for (const auto& [name, value] : row.columns) {
        // Measured values get room for their range, counters and codes two more digits.
        size_t least = value.width;
        if (value.kind == Value::Kind::Number) least = std::max(least, kStreamNumberWidth);
        if (value.kind == Value::Kind::Integer) least = std::max(least, DisplayWidth(Plain(value)) + kStreamIntegerSlack);
        // For example, a number "21.5" under "temp" gets max(4, 4, 10) = 10, and an integer "7"
        // under "count" gets max(5, 1, 1 + 2) = 5.
        widths_.push_back(std::max({DisplayWidth(name), DisplayWidth(Plain(value)), least}));
      }
      right_ = RightAligned(row);
      out_ << AlignedLine(Names(row), widths_, right_) << '\n';
    }
    // A later value wider than its column is written whole and pushes the rest of the line to the
    // right.
    out_ << AlignedLine(Texts(row), widths_, right_) << '\n';
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  std::ostream& out_;
  std::vector<size_t> widths_;
  std::vector<bool> right_;
};

class NameValueWriter : public RowWriter {
 public:
  explicit NameValueWriter(std::ostream& out) : out_(out) {}
  bool Write(const Row& row) override {
    size_t width = 0;
    // Names are padded to the longest name of this row alone, so each row's values line up among
    // themselves.
    for (const auto& column : row.columns) width = std::max(width, DisplayWidth(column.first));
    // The counter puts a blank line before every row except the first.
    if (rows_++ > 0) out_ << '\n';
    for (const auto& [name, value] : row.columns) out_ << Padded(name, width, false, false) << "  " << Plain(value) << '\n';
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  std::ostream& out_;
  size_t rows_ = 0;
};

class CsvWriter : public RowWriter {
 public:
  explicit CsvWriter(std::ostream& out) : out_(out) {}
  bool Write(const Row& row) override {
    // Only the first row's names make the header line.
    if (!headerDone_) {
      std::vector<std::string> names;
      for (const auto& column : row.columns) names.push_back(column.first);
      Line(names);
      headerDone_ = true;
    }
    std::vector<std::string> fields;
    for (const auto& column : row.columns) fields.push_back(Plain(column.second));
    Line(fields);
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  void Line(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) line += ',';
      line += CsvField(fields[i]);
    }
    out_ << line << "\r\n";
  }

  std::ostream& out_;
  bool headerDone_ = false;
};

class JsonWriter : public RowWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  bool Write(const Row& row) override {
    std::string line = "{";
    for (size_t i = 0; i < row.columns.size(); ++i) {
      const auto& [name, value] = row.columns[i];
      if (i > 0) line += ',';
      line += JsonString(name) + ':';
      if (value.kind == Value::Kind::Text) {
        line += JsonString(value.text);
      } else if (value.kind == Value::Kind::Integer) {
        line += std::to_string(value.integer);
        // An integer with a display text gives two keys, e.g. "address":1,"address_text":"0x0001".
        if (!value.display.empty()) line += ',' + JsonString(name + "_text") + ':' + JsonString(value.display);
      } else {
        const std::string number = Plain(value);
        // Plain gives an empty text for NaN or infinity, which is written as null because JSON has
        // no such numbers.
        line += number.empty() ? "null" : number;
      }
    }
    out_ << line << "}\n";
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  std::ostream& out_;
};

}  // namespace

// CSV and JSON ignore `layout`. For text, any layout other than Streamed or NameValue falls
// through to the measured writer.
std::unique_ptr<RowWriter> MakeRowWriter(Format format, std::ostream& out, TextLayout layout) {
  switch (format) {
    case Format::Csv: return std::make_unique<CsvWriter>(out);
    case Format::Json: return std::make_unique<JsonWriter>(out);
    case Format::Text: break;
  }
  switch (layout) {
    case TextLayout::Streamed: return std::make_unique<StreamedTextWriter>(out);
    case TextLayout::NameValue: return std::make_unique<NameValueWriter>(out);
    case TextLayout::Measured: break;
  }
  return std::make_unique<MeasuredTextWriter>(out);
}

}  // namespace morvell::cli
