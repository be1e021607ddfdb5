// The averaged-data log's table writer with any header text, column formats
// and rows: cells never read past the rows given, every row line is at least
// as wide as the table, and nothing fails writing into a string.
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "textfilejornal.h"

using morvell::CTextFileJornal;
using morvell::TCellKind;

namespace {

using morvell::fuzzing::check;

// Input: margin, decimal separator, row count, header length, header text,
// then per column kind, digits, precision, skip/extra and text length, then the rows.
struct Reader {
  const uint8_t* p;
  size_t left;
  uint8_t byte() {
    if (!left) return 0;
    --left;
    return *p++;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  CTextFileJornal t;
  std::string out;
  t.WriteToString(&out);
  const int margin = in.byte() % 8;
  t.SetMargin(margin);
  t.SetDecimalSeparator(static_cast<char>(in.byte() | 0x20));
  const int rows = in.byte() % 5;
  std::string header;
  for (int n = in.byte() % 96; n > 0; --n) header += static_cast<char>(in.byte());
  t.SetHeaderText(header);
  if (!t.CountColumns()) return 0;
  for (int c = 0; c < t.ColumnCount(); ++c) {
    const uint8_t kind = in.byte() % 3;
    t.SetKind(c, kind == 0 ? TCellKind::Unsigned : kind == 1 ? TCellKind::Real : TCellKind::Text);
    t.SetDigits(c, in.byte() % 24);
    const uint8_t flags = in.byte();
    t.SetSkip(c, flags & 1);
    t.SetExtraWidth(c, (flags >> 1) % 4);
    t.SetTextLength(c, in.byte() % 40);
  }
  t.SetRows(in.p, in.left);
  int width = 0;
  for (int c = 0; c < t.ColumnCount(); ++c) width += t.ColumnWidth(c, true);
  t.WriteHeaderLine(true);
  t.WriteRuleLine(true);
  const size_t before = out.size();
  t.WriteRows(rows);
  check(!t.Failed());
  // Each row line: margin, then every cell padded to its width at least.
  size_t from = before;
  for (int r = 0; r < rows; ++r) {
    const size_t end = out.find("\r\n", from);
    check(end != std::string::npos);
    check(end - from >= static_cast<size_t>(margin + width));
    from = end + 2;
  }
  return 0;
}
