// CTextFileJornal: fixed-width text tables from rows of raw values, written
// to the end of a text file or into a string. The column names come from a
// header text, each name followed by the separator ("I        ,U      ,");
// a column is as wide as its name (blanks included) plus twice its extra
// width. Each column has a format: an unsigned 32-bit integer (4 bytes in
// the row), a 64-bit floating value (8 bytes) or a text of a given length;
// a row is the columns' bytes one after another.
//
// Plain C++: numbers are written with the decimal separator the caller sets
// (the user's, as the tables go to spreadsheets); nothing else depends on a
// locale. Nothing here throws; a write that fails is remembered (Failed()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace morvell {

inline constexpr int kTextTableColumns = 25;

enum class TCellKind : uint8_t { Unsigned = 0, Real = 1, Text = 3 };
inline constexpr uint8_t kFixedFormat = 2;

struct TColumnFormat {
  uint16_t digits = 3;      // decimals of a real value
  uint16_t precision = 8;   // significant digits
  uint8_t format = kFixedFormat;
  TCellKind kind = TCellKind::Real;
  uint16_t extraWidth = 0;  // blanks on each side of the name
  bool skip = false;        // the cell is written empty
  uint32_t textLength = 0;  // bytes of a text column
};

// `value` in fixed-point notation with `digits` decimals, rounded to
// `precision` significant digits; a value with more integer digits than the
// precision in exponent notation ("1.2345679E10"). `separator` is the
// decimal separator.
std::string FixedText(double value, int precision, int digits, char separator);

class CTextFileJornal {
 public:
  CTextFileJornal();
  virtual ~CTextFileJornal();
  CTextFileJornal(const CTextFileJornal&) = delete;
  CTextFileJornal& operator=(const CTextFileJornal&) = delete;

  // Every column: digits 3, precision 8, fixed, real, no extra width, not skipped.
  virtual void ResetColumns();
  virtual size_t ColumnOffset(int column) const;
  virtual size_t RowSize() const;
  // The text of a cell; empty for a cell outside the rows given.
  virtual void CellText(std::string& out, int row, int column) const;
  // False when the header text holds no separator; else the column count
  // becomes the number of separators (at most kTextTableColumns).
  virtual bool CountColumns();
  virtual int ColumnWidth(int column, bool withExtra) const;
  virtual void ColumnName(std::string& out, int column) const;
  // Every row (`rows` = 0: the row count): the margin, each cell padded to
  // its column's width (a longer text whole), the line end.
  virtual void WriteRows(int rows);
  virtual void WriteHeaderLine(bool lineEnd);
  virtual void WriteRuleLine(bool lineEnd);
  virtual void WriteLineEnd();
  virtual void WriteText(const std::string& text, bool lineEnd);
  // Opens (creating) the file for reading and writing, locked against other
  // writers; writes go to its end. False when it cannot be opened.
  virtual bool OpenFile(const std::string& name);
  // Empties `target` and writes into it from now on.
  virtual void WriteToString(std::string* target);

  void SetRowCount(uint16_t count) { rowCount_ = count; }
  void SetHeaderText(const std::string& text);
  void SetDigits(int column, uint16_t digits);
  void SetSkip(int column, bool skip);
  void SetKind(int column, TCellKind kind);
  void SetAllKinds(TCellKind kind);
  void SetTextLength(int column, uint32_t length);
  void SetExtraWidth(int column, uint16_t blanks);
  // The rows' bytes (not owned); `size` bounds every cell read.
  void SetRows(const uint8_t* rows, size_t size);
  void SetMargin(int blanks) { margin_ = blanks < 0 ? 0 : blanks; }
  void SetDecimalSeparator(char separator) { decimal_ = separator; }

  int ColumnCount() const { return columnCount_; }
  const TColumnFormat& Column(int column) const { return columns_[column]; }
  // A write failed since the file was opened (or the target set).
  bool Failed() const { return failed_; }

 private:
  size_t ByteSize(int column) const;
  bool Valid(int column) const { return column >= 0 && column < kTextTableColumns; }
  void Put(const std::string& text);
  void CloseFile();

  uint16_t rowCount_ = 0;
  int margin_ = 2;
  const uint8_t* rows_ = nullptr;
  size_t rowsSize_ = 0;
  std::FILE* file_ = nullptr;
  std::string* target_ = nullptr;
  bool toString_ = false;
  char rule_ = '-';
  char separator_ = ',';
  char decimal_ = '.';
  TColumnFormat columns_[kTextTableColumns];
  int columnCount_ = 0;
  std::string header_;
  bool failed_ = false;
};

}  // namespace morvell
