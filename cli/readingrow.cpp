#include "readingrow.h"

namespace morvell::cli {

Row ReadingRow(std::chrono::system_clock::time_point when, int address, uint32_t mask, const TSensorType& identity,
               const DisplayRecord& r) {
  Row row;
  row.Add("time", Value::Text(IsoLocalTime(when)));
  row.Add("address", Value::Integer(address));
  for (const TReadingColumn& c : ReadingColumns(mask, identity, r)) {
    switch (c.kind) {
      case TColumnKind::Number:
        row.Add(c.name, Value::Number(c.number, c.decimals));
        break;
      case TColumnKind::Integer:
        row.Add(c.name, Value::Integer(c.integer));
        break;
      case TColumnKind::Text:
        row.Add(c.name, Value::Text(c.text));
        break;
    }
  }
  return row;
}

}  // namespace morvell::cli
