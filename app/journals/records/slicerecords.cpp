// The power time-slice journal (0x01). New layout (variant 0x18, or version
// 10 and above): timestamp, 24-bit values, status byte. Old layout (version
// 0 to 9): 16-bit values whose first word carries the status flags; from
// version 4 a timestamp comes first, before that the time is counted back
// from the last record by the slice period.
#include "formatters.h"
#include "journaltexts.h"
#include "core/littleendian.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell::formatters {

namespace {

using namespace recordcheck;
using plain::FormatC;

// Values per record by power kind; 0 for a kind the block does not define.
size_t ValueCount(uint8_t powerKind) {
  switch (powerKind) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 4;
    default:
      return 0;
  }
}

const char* StatusText(bool on, bool telesignal) {
  if (on && telesignal) return "OT;";
  if (on) return "ON;";
  if (telesignal) return "TC;";
  return "OK;";
}

std::string Joined(const std::vector<std::string>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) text += (i ? ";" : "") + std::string(" ") + values[i];
  return text;
}

TJournalStep NewLayout(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out, size_t count) {
  if (!HasSize(r, 4 + 3 * count + 1, out)) return TJournalStep::kStop;
  const uint8_t* d = r.data;
  std::vector<std::string> values;
  for (size_t i = 0; i < count; ++i) {
    const double raw = morvell::LoadLe24(d + 4 + 3 * i);
    values.push_back(FormatC("%3.3f", c.scaleDivisor != 0 ? raw / c.scaleDivisor * 0.1 : raw));
  }
  const uint8_t status = d[4 + 3 * count];
  out.lines.push_back(RecordNumberText(r.index) + StatusText(status & 0x02, status & 0x01) + " " +
                      TimestampText(morvell::LoadLe32(d), c.summerTimeCorrection) + ";" + Joined(values));
  return TJournalStep::kGoOn;
}

TJournalStep OldLayout(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out, size_t count) {
  const bool stamped = c.version >= 4;
  const size_t valuesAt = stamped ? 4 : 0;
  if (!HasSize(r, valuesAt + 2 * count, out)) return TJournalStep::kStop;
  const uint8_t* d = r.data;
  uint32_t seconds;
  if (stamped) {
    seconds = morvell::LoadLe32(d);
  } else {
    const uint64_t back = r.count > r.index ? r.count - r.index - 1 : 0;
    seconds = static_cast<uint32_t>(back * c.slicePeriodSeconds);
  }
  const uint16_t first = morvell::LoadLe16(d + valuesAt);
  std::vector<std::string> values;
  for (size_t i = 0; i < count; ++i) {
    uint16_t word = morvell::LoadLe16(d + valuesAt + 2 * i);
    if (i == 0) word &= 0x3FFF;
    values.push_back(plain::JournalPowerText(word));
  }
  out.lines.push_back(RecordNumberText(r.index) + StatusText(first & 0x8000, first & 0x4000) + " " +
                      TimestampText(seconds, c.summerTimeCorrection) + ";" + Joined(values));
  return TJournalStep::kGoOn;
}

}  // namespace

TJournalStep Slices(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out) {
  if (!HasData(r, out)) return TJournalStep::kStop;
  const size_t count = ValueCount(c.powerKind);
  if (count == 0) return Box(out, journaltexts::kSizeMismatch);  // no layout fits an undefined power kind
  if (c.variant == 0x18 || c.version >= 10) return NewLayout(r, c, out, count);
  return OldLayout(r, c, out, count);
}

}  // namespace morvell::formatters
