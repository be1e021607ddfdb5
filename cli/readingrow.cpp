#include "readingrow.h"

namespace morvell::cli {

namespace {

constexpr size_t kDeviceTimeWidth = 19;  // 2026-12-13T09:05:01, empty while the device has none

}  // namespace

Row ReadingRow(std::chrono::system_clock::time_point when, int address, uint32_t mask, const TSensorType& identity,
               const DisplayRecord& r) {
  Row row;
  row.Add("time", Value::Text(IsoLocalTime(when)));
  row.Add("address", AddressValue(address));
  // The text columns are device times; the 5-byte stamp carries milliseconds too.
  const bool longStamp = _datGetDataSize(IO_MASK_TIMESTAMP, &identity) >= 5;
  for (const TReadingColumn& c : ReadingColumns(mask, identity, r)) {
    switch (c.kind) {
      case TColumnKind::Number:
        row.Add(c.name, Value::Number(c.number, c.decimals));
        break;
      case TColumnKind::Integer:
        row.Add(c.name, Value::Integer(c.integer));
        break;
      case TColumnKind::Text:
        row.Add(c.name, Value::Text(c.text, kDeviceTimeWidth + (c.name == "stamp" && longStamp ? 4 : 0)));
        break;
    }
  }
  return row;
}

}  // namespace morvell::cli
