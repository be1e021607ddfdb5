// The text table writer: exact lines of the averaged-data log's tables,
// padding, long and skipped cells, rules, number texts, rows given too short,
// and the file written at its end and locked while open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "textfilejornal.h"

using namespace morvell;

namespace {

// Each comma ends a column, and the characters before it give the column's width; for example "I
// ," makes a column 9 wide.
const std::string kPhaseHeader = "I        ,U      ,Ul     ,Pa     ,Pr     ,PaSum  ,PrSum  ,F       ,";
const std::string kDeviceHeader = "Device      ,Model  ,SerialN          ,";

// Packs the doubles in native byte layout, eight bytes each, as the row bytes SetRows takes.
std::vector<uint8_t> Reals(std::initializer_list<double> values) {
  std::vector<uint8_t> bytes(values.size() * sizeof(double));
  size_t i = 0;
  for (double v : values) std::memcpy(bytes.data() + 8 * i++, &v, sizeof v);
  return bytes;
}

// The phase table as the log writes it: every column real, 4 decimals for
// I, 3 for F, 2 for the others.
void PhaseTable(CTextFileJornal& t) {
  t.SetHeaderText(kPhaseHeader);
  ASSERT_TRUE(t.CountColumns());
  t.SetRowCount(1);
  t.SetAllKinds(TCellKind::Real);
  for (int c = 0; c < 8; ++c) t.SetDigits(c, 2);
  t.SetDigits(0, 4);
  t.SetDigits(7, 3);
}

// A table writing into `out`, without a margin, with the columns of `header`.
struct TBareTable {
  // WriteToString sends the output to out, and margin 0 removes the two leading blanks seen in the
  // other tests.
  explicit TBareTable(const std::string& header) {
    table.WriteToString(&out);
    table.SetMargin(0);
    table.SetHeaderText(header);
  }
  CTextFileJornal table;
  std::string out;
};

}  // namespace

TEST(TextTable, PhaseRowsArePaddedToTheirColumnsAndSkippedCellsStayBlank) {
  CTextFileJornal t;
  std::string out;
  t.WriteToString(&out);
  // Set before the rows are written, so every real in this table uses a comma.
  t.SetDecimalSeparator(',');
  PhaseTable(t);
  t.WriteHeaderLine(true);
  // 1234.56 fills its seven characters: no blank before the next column.
  const auto a = Reals({2.5, 220.13, 381.27, 1234.56, 598.1, 3703.68, 1794.3, 50});
  t.SetRows(a.data(), a.size());
  t.WriteRows(0);
  const auto b = Reals({2.50004, 219.996, 0, 495, 240, 0, 0, 0});
  t.SetRows(b.data(), b.size());
  // Skipped cells are written as blanks of their column widths: 7 + 7 + 8 gives the 22 blanks at
  // the end of the last row.
  for (int c = 5; c < 8; ++c) t.SetSkip(c, true);
  t.WriteRows(0);
  EXPECT_EQ(out,
            "  I        U      Ul     Pa     Pr     PaSum  PrSum  F       \r\n"
            "  2,5000   220,13 381,27 1234,56598,10 3703,681794,3050,000  \r\n"
            "  2,5000   220,00 0,00   495,00 240,00 " + std::string(22, ' ') + "\r\n");
  EXPECT_FALSE(t.Failed());
}

TEST(TextTable, DeviceHeaderTableMixesTextAndIntegers) {
  CTextFileJornal t;
  std::string out;
  t.WriteToString(&out);
  t.SetHeaderText(kDeviceHeader);
  ASSERT_TRUE(t.CountColumns());
  EXPECT_EQ(t.ColumnCount(), 3);
  t.SetAllKinds(TCellKind::Unsigned);
  t.SetKind(0, TCellKind::Text);
  t.SetTextLength(0, 8);
  t.SetRowCount(1);
  // The row is 8 bytes of text followed by two 4-byte unsigned values, 16 bytes in all, so column
  // 2 starts at offset 12.
  std::vector<uint8_t> row(16, 0);
  std::memcpy(row.data(), "4710-17", 7);
  const uint32_t revision = 51, serial = 123456;
  std::memcpy(row.data() + 8, &revision, 4);
  std::memcpy(row.data() + 12, &serial, 4);
  t.SetRows(row.data(), row.size());
  EXPECT_EQ(t.RowSize(), 16u);
  EXPECT_EQ(t.ColumnOffset(2), 12u);
  t.WriteHeaderLine(true);
  t.WriteRows(0);
  // The rule spans the column widths 12 + 7 + 17, giving 36 dashes after the margin.
  t.WriteRuleLine(true);
  EXPECT_EQ(out,
            "  Device      Model  SerialN          \r\n"
            "  4710-17     51     123456           \r\n"
            "  " + std::string(36, '-') + "\r\n");
}

TEST(TextTable, ExtraWidthLongCellsAndTextsWithoutTerminator) {
  TBareTable bare("N,Name,");
  CTextFileJornal& t = bare.table;
  const std::string& out = bare.out;
  ASSERT_TRUE(t.CountColumns());
  t.SetKind(0, TCellKind::Real);
  t.SetDigits(0, 1);
  t.SetKind(1, TCellKind::Text);
  t.SetTextLength(1, 4);
  auto row = Reals({98765.4});
  // The text takes its full four bytes with no zero after it, and only those four are printed.
  row.insert(row.end(), {'A', 'B', 'C', 'D'});  // the whole length, no terminator
  t.SetRows(row.data(), row.size());
  // Extra width 1 puts a blank each side of the name and widens the column by two.
  t.SetExtraWidth(1, 1);
  t.WriteRows(1);
  t.WriteHeaderLine(false);
  // 98765.4 is printed whole even though its column is 1 wide, so a long cell pushes the next one
  // right instead of being cut.
  EXPECT_EQ(out, "98765.4ABCD  \r\nN Name ");
  EXPECT_EQ(t.ColumnWidth(0, true), 1);
  EXPECT_EQ(t.ColumnWidth(1, true), 6);
  EXPECT_EQ(t.ColumnWidth(1, false), 4);
}

TEST(TextTable, ControlBytesOfATextCellKeepTheRowOnOneLine) {
  TBareTable bare("Name  ,N,");
  CTextFileJornal& t = bare.table;
  const std::string& out = bare.out;
  ASSERT_TRUE(t.CountColumns());
  t.SetKind(0, TCellKind::Text);
  t.SetTextLength(0, 6);
  t.SetKind(1, TCellKind::Unsigned);
  // CR, LF, tab and 0x7F each come out as a blank, so the row stays on one line, as A, two blanks,
  // B, two blanks.
  std::vector<uint8_t> row = {'A', '\r', '\n', 'B', '\t', 0x7F, 7, 0, 0, 0};
  t.SetRows(row.data(), row.size());
  t.WriteRows(1);
  EXPECT_EQ(out, "A  B  7\r\n");
}

TEST(TextTable, CellsBeyondTheRowsGivenAreEmpty) {
  CTextFileJornal t;
  t.SetHeaderText(kPhaseHeader);
  ASSERT_TRUE(t.CountColumns());
  const auto shortRow = Reals({1.5, 2.5});
  // Two reals fill only row 0, columns 0 and 1.
  t.SetRows(shortRow.data(), shortRow.size());
  std::string cell;
  t.CellText(cell, 0, 1);
  // A real column with no digits set is written here with three decimals.
  EXPECT_EQ(cell, "2.500");
  // A column past the bytes given, a row past them, a column past the table and a negative row all
  // yield empty text.
  for (auto [row, column] : {std::pair{0, 2}, {1, 0}, {0, 30}, {-1, 0}}) {
    t.CellText(cell, row, column);
    EXPECT_EQ(cell, "") << row << "," << column;
  }
}

TEST(TextTable, ColumnCountFollowsTheSeparators) {
  CTextFileJornal t;
  t.SetHeaderText("no separator here");
  EXPECT_FALSE(t.CountColumns());
  // Forty separators give a column count equal to kTextTableColumns.
  t.SetHeaderText(std::string(40, ','));
  EXPECT_TRUE(t.CountColumns());
  EXPECT_EQ(t.ColumnCount(), kTextTableColumns);
}

struct NumberCase {
  double value;
  int precision, digits;
  char separator;
  const char* text;
};

TEST(TextTable, NumberTexts) {
  const NumberCase cases[] = {
      {220.13, 8, 2, ',', "220,13"},
      {1234.56, 8, 2, '.', "1234.56"},
      {2.5, 8, 4, '.', "2.5000"},
      {-0.001, 8, 2, '.', "0.00"},
      {-12.345, 8, 1, '.', "-12.3"},
      {12345.678912, 8, 4, '.', "12345.6790"},  // eight significant digits, then four decimals
      {12345678901.0, 8, 2, ',', "1,2345679E10"},
      {4294967295.0, 8, 0, '.', "4.2949673E9"},
      {12345678.0, 8, 0, '.', "12345678"},
      {100000000.0, 8, 0, '.', "1E8"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedText(c.value, c.precision, c.digits, c.separator), c.text) << c.value;
}

TEST(TextTable, FileIsWrittenAtItsEndAndLockedWhileOpen) {
  // mkdtemp replaces the Xs in place, so the array then names the new folder.
  char dir[] = "/tmp/texttableXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string name = std::string(dir) + "/log.txt";
  { std::ofstream(name) << "before\r\n"; }
  {
    CTextFileJornal t;
    ASSERT_TRUE(t.OpenFile(name));
    CTextFileJornal other;
    // While t holds the file, a second writer cannot open it.
    EXPECT_FALSE(other.OpenFile(name));
    // The text goes after the existing content, as the read below shows.
    t.WriteText("after", true);
    EXPECT_FALSE(t.Failed());
  }
  // Read once the block has ended and t has been destroyed, which is when the text is in the file.
  std::stringstream text;
  text << std::ifstream(name).rdbuf();
  EXPECT_EQ(text.str(), "before\r\nafter\r\n");

  CTextFileJornal nowhere;
  // The folder does not exist, so opening fails; the write then sets Failed.
  EXPECT_FALSE(nowhere.OpenFile(std::string(dir) + "/missing/log.txt"));
  nowhere.WriteText("lost", true);
  EXPECT_TRUE(nowhere.Failed());
  std::remove(name.c_str());
  rmdir(dir);
}
