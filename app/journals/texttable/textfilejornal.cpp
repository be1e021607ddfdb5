/*
 * Turns rows of raw bytes into fixed-width text table lines and appends them to a locked file or
 * to a caller's string. FixedText formats numbers without the C locale: it rounds through
 * std::to_chars scientific output first. CellText finds a cell by adding up the byte sizes of the
 * columns before it, then formats it by kind. WriteRows, WriteHeaderLine and WriteRuleLine pad to
 * the widths ColumnWidth takes from the header names, so header, rule and rows line up. Every
 * write goes through Put, which sets the failure flag instead of throwing. SetHeaderText and then
 * CountColumns must run before writing, since the column count starts at zero.
 */
#include "textfilejornal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace morvell {
namespace {

constexpr int kMaxPrecision = 18;
// Lines end in CR LF on every platform; WriteLineEnd writes them.
constexpr const char* kLineEnd = "\r\n";

// Locale-independent (the C library's printf follows LC_NUMERIC).
std::string Printed(std::chars_format format, int decimals, double value) {
  char buf[512];
  // With an explicit precision, to_chars writes `decimals` digits after the point in both fixed
  // and scientific form; if the buffer is too small it fails and Printed returns an empty string.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, format, decimals);
  if (r.ec != std::errc()) return {};
  return std::string(buf, r.ptr);
}

}  // namespace

std::string FixedText(double value, int precision, int digits, char separator) {
  // NaN and infinities return fixed upper-case words and never reach to_chars.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // A precision of 0 or less becomes 1, so the scientific form keeps at least its leading digit;
  // negative decimals become 0.
  precision = std::clamp(precision, 1, kMaxPrecision);
  digits = std::clamp(digits, 0, kMaxPrecision);
  // Rounded to the significant digits first; its exponent tells the integer digits.
  const std::string scientific = Printed(std::chars_format::scientific, precision - 1, value);
  // The scientific text looks like "1.2345679e+10"; the '+' is skipped because from_chars does not
  // accept it, and the exponent gives the place of the leading digit.
  const size_t e = scientific.find('e');
  int exponent = 0;
  if (e != std::string::npos) {
    const char* from = scientific.c_str() + e + 1;
    if (*from == '+') ++from;
    std::from_chars(from, scientific.c_str() + scientific.size(), exponent);
  }
  std::string text;
  // With precision 8, 12345678901 gives "1.2345679e+10", exponent 10 ≥ 8, so it becomes
  // "1.2345679E10"; 1234.5678 gives exponent 3 and takes the fixed branch.
  if (exponent >= precision) {
    // Exponent notation: the mantissa without trailing zeros, "E" and the exponent.
    std::string mantissa = scientific.substr(0, e);
    // Trailing zeros are stripped only after a point; precision 1 gives a mantissa with no point,
    // e.g. 10 becomes "1E1".
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    // The exponent here is at least 1, so it never carries a sign.
    text = mantissa + "E" + std::to_string(exponent);
  } else {
    double rounded = 0;
    // Reading the scientific text back gives the value already rounded to `precision` significant
    // digits: 123.456789 with precision 4 becomes 123.5, and with 3 decimals it prints "123.500".
    std::from_chars(scientific.data(), scientific.data() + scientific.size(), rounded);
    text = Printed(std::chars_format::fixed, digits, rounded);
    // A value that rounds to all zeros loses its sign: -0.0004 with 3 decimals prints "-0.000" and
    // becomes "0.000".
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);  // no "-0.00"
  }
  // The separator replaces the point only after all parsing is done, in the exponent form as well.
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

CTextFileJornal::CTextFileJornal() { ResetColumns(); }

// Closing the file releases the flock that OpenFile took.
CTextFileJornal::~CTextFileJornal() { CloseFile(); }

void CTextFileJornal::CloseFile() {
  if (!file_) return;
  std::fclose(file_);  // also drops the lock
  // Reset so a second CloseFile, such as the one OpenFile makes first, does nothing.
  file_ = nullptr;
}

void CTextFileJornal::ResetColumns() {
  for (auto& c : columns_) c = TColumnFormat{};
}

// A skipped column still takes its bytes in the row; a text column adds nothing until
// SetTextLength gives it a length.
size_t CTextFileJornal::ByteSize(int column) const {
  const TColumnFormat& c = columns_[column];
  switch (c.kind) {
    case TCellKind::Unsigned: return 4;
    case TCellKind::Real: return 8;
    case TCellKind::Text: return c.textLength;
  }
  return 0;
}

size_t CTextFileJornal::ColumnOffset(int column) const {
  size_t offset = 0;
  // Capped at the column count, so ColumnOffset(columnCount_) is the whole row; with columns
  // Unsigned, Real, Text(10), column 2 starts at 12.
  for (int c = 0; c < std::min(column, columnCount_); ++c) offset += ByteSize(c);
  return offset;
}

size_t CTextFileJornal::RowSize() const { return ColumnOffset(columnCount_); }

void CTextFileJornal::CellText(std::string& out, int row, int column) const {
  out.clear();
  // The row index is checked only against the bytes given, not against the row count.
  if (!Valid(column) || column >= columnCount_ || row < 0 || !rows_) return;
  const TColumnFormat& c = columns_[column];
  if (c.skip) return;
  // For example, row 3 of a 22-byte row, in a column at offset 4, starts at byte 70.
  const size_t at = static_cast<size_t>(row) * RowSize() + ColumnOffset(column);
  const size_t size = ByteSize(column);
  // Two tests rather than at + size, so the sum cannot wrap around; the cell must lie wholly
  // inside the rowsSize_ bytes.
  if (at > rowsSize_ || size > rowsSize_ - at) return;
  const uint8_t* p = rows_ + at;
  switch (c.kind) {
    case TCellKind::Unsigned: {
      uint32_t v;
      // memcpy because packed cells may be unaligned; the bytes are read in host order.
      std::memcpy(&v, p, sizeof v);
      // An unsigned value gets no decimals, but above its precision it still switches to exponent
      // form.
      out = FixedText(v, c.precision, 0, decimal_);
      break;
    }
    case TCellKind::Real: {
      double v;
      std::memcpy(&v, p, sizeof v);
      out = FixedText(v, c.precision, c.digits, decimal_);
      break;
    }
    case TCellKind::Text: {
      // The text ends at the first zero byte, or fills the whole column when it has none.
      const void* end = std::memchr(p, 0, size);
      out.assign(reinterpret_cast<const char*>(p), end ? static_cast<const uint8_t*>(end) - p : size);
      // A device's text never breaks the table: a control byte (a line end
      // among them) is written as a blank, so every row stays one line.
      for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
      break;
    }
  }
}

bool CTextFileJornal::CountColumns() {
  // Each separator ends a name, so "I,U," gives 2 columns; text after the last separator is not a
  // column.
  const auto n = std::count(header_.begin(), header_.end(), separator_);
  if (n == 0) return false;
  // Names beyond the 25th separator are ignored.
  columnCount_ = static_cast<int>(std::min<long>(n, kTextTableColumns));
  return true;
}

void CTextFileJornal::ColumnName(std::string& out, int column) const {
  out.clear();
  if (column < 0 || column >= columnCount_) return;
  size_t from = 0;
  // Starts just after the column-th separator: for "I  ,U ," column 1 starts at index 4.
  for (int c = 0; c < column; ++c) from = header_.find(separator_, from) + 1;
  // The name keeps its blanks, and those blanks set the column width.
  out = header_.substr(from, header_.find(separator_, from) - from);
}

int CTextFileJornal::ColumnWidth(int column, bool withExtra) const {
  std::string name;
  ColumnName(name, column);
  // The extra width counts once per side: a 9-character name with extra width 2 is 13 wide.
  const int extra = withExtra && Valid(column) ? 2 * columns_[column].extraWidth : 0;
  return static_cast<int>(name.size()) + extra;
}

void CTextFileJornal::WriteRows(int rows) {
  // 0 means the count set by SetRowCount.
  const int count = rows ? rows : rowCount_;
  std::string line, cell;
  for (int r = 0; r < count; ++r) {
    line.assign(static_cast<size_t>(margin_), ' ');
    for (int c = 0; c < columnCount_; ++c) {
      CellText(cell, r, c);
      line += cell;
      const int width = ColumnWidth(c, true);
      // A longer cell is written whole and shifts the rest of its row.
      if (static_cast<int>(cell.size()) < width) line.append(static_cast<size_t>(width) - cell.size(), ' ');
    }
    Put(line);
    WriteLineEnd();
  }
}

void CTextFileJornal::WriteHeaderLine(bool lineEnd) {
  std::string line(static_cast<size_t>(margin_), ' '), name;
  for (int c = 0; c < columnCount_; ++c) {
    // Pads each name on both sides by the extra width, matching ColumnWidth(c, true), so the rows
    // line up under the names.
    const std::string extra(columns_[c].extraWidth, ' ');
    ColumnName(name, c);
    line += extra + name + extra;
  }
  WriteText(line, lineEnd);
}

void CTextFileJornal::WriteRuleLine(bool lineEnd) {
  int width = 0;
  for (int c = 0; c < columnCount_; ++c) width += ColumnWidth(c, true);
  // As wide as all the columns with their extra width, after the same margin.
  WriteText(std::string(static_cast<size_t>(margin_), ' ') + std::string(static_cast<size_t>(width), rule_), lineEnd);
}

void CTextFileJornal::WriteLineEnd() { Put(kLineEnd); }

void CTextFileJornal::WriteText(const std::string& text, bool lineEnd) {
  Put(text);
  if (lineEnd) WriteLineEnd();
}

void CTextFileJornal::Put(const std::string& text) {
  // In string mode a null target counts as a failed write, and an open file is not touched.
  if (toString_) {
    if (target_) target_->append(text);
    else failed_ = true;
    return;
  }
  // Flushed at once, so the failure is caught on the write that caused it; a short write or flush
  // error sets the flag until the next OpenFile or WriteToString.
  if (!file_ || std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
    failed_ = true;
}

bool CTextFileJornal::OpenFile(const std::string& name) {
  CloseFile();
  toString_ = false;
  failed_ = false;
  // O_APPEND sends every write to the end; the mode 0644 applies only when the file is created.
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    failed_ = true;
    return false;
  }
  // A non-blocking exclusive lock fails at once if another process holds it; the descriptor is
  // closed by hand because fdopen did not take it over.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !(file_ = ::fdopen(fd, "a+b"))) {
    ::close(fd);
    failed_ = true;
    return false;
  }
  return true;
}

void CTextFileJornal::WriteToString(std::string* target) {
  // An open file stays open, but writes go only to the string until OpenFile is called.
  target_ = target;
  if (target_) target_->clear();
  toString_ = true;
  failed_ = false;
}

void CTextFileJornal::SetHeaderText(const std::string& text) { header_ = text; }

void CTextFileJornal::SetDigits(int column, uint16_t digits) {
  if (Valid(column)) columns_[column].digits = digits;
}

void CTextFileJornal::SetSkip(int column, bool skip) {
  if (Valid(column)) columns_[column].skip = skip;
}

void CTextFileJornal::SetKind(int column, TCellKind kind) {
  if (!Valid(column)) return;
  columns_[column].kind = kind;
  // Setting a kind also shows the column again.
  columns_[column].skip = false;
}

void CTextFileJornal::SetAllKinds(TCellKind kind) {
  // Covers all 25 slots, not only the counted columns.
  for (int c = 0; c < kTextTableColumns; ++c) SetKind(c, kind);
}

void CTextFileJornal::SetTextLength(int column, uint32_t length) {
  if (Valid(column)) columns_[column].textLength = length;
}

void CTextFileJornal::SetExtraWidth(int column, uint16_t blanks) {
  if (Valid(column)) columns_[column].extraWidth = blanks;
}

void CTextFileJornal::SetRows(const uint8_t* rows, size_t size) {
  rows_ = rows;
  // A null pointer forces the size to 0, so CellText finds every cell out of range.
  rowsSize_ = rows ? size : 0;
}

}  // namespace morvell
