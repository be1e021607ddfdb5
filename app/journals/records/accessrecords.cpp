// The access journal (0x11), 12 bytes: access event, device time, an
// unused byte, data word.
#include "formatters.h"
#include "journaltexts.h"
#include "core/littleendian.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell::formatters {

namespace {

// Every record must be exactly this long before any byte is read.
constexpr size_t kSize = 12;

std::string AccessName(uint8_t code) {
  // Codes 1–6 and 132–137 index their tables from 0, so 133 gives kAccessCovers[1]; any other code
  // gives the unknown-access text.
  if (code >= 1 && code <= 6) return journaltexts::kAccessVoltage[code - 1];
  if (code >= 132 && code <= 137) return journaltexts::kAccessCovers[code - 132];
  return journaltexts::kUnknownAccess;
}

}  // namespace

TJournalStep Access(const TJournalRecord& r, const TJournalContext&, TJournalOutput& out) {
  using namespace recordcheck;
  if (!HasData(r, out) || !HasSize(r, kSize, out)) return TJournalStep::kStop;
  // Byte 0 is the event, device time starts at byte 1, and bytes 10–11 are the little-endian data
  // word.
  out.lines.push_back(RecordNumberText(r.index) + AccessName(r.data[0]) + "; " +
                      plain::LongDateTime(DeviceTime(r.data + 1)) + "; " +
                      plain::FormatC("%u", morvell::LoadLe16(r.data + 10)));
  return TJournalStep::kGoOn;
}

}  // namespace morvell::formatters
