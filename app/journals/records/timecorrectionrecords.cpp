// The time-correction journal (0x0F), 18 bytes: the device time before,
// an unused byte, the device time after.
#include "formatters.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell::formatters {

TJournalStep TimeCorrection(const TJournalRecord& r, const TJournalContext&, TJournalOutput& out) {
  using namespace recordcheck;
  constexpr size_t kSize = 18;
  if (!HasData(r, out) || !HasSize(r, kSize, out)) return TJournalStep::kStop;
  out.lines.push_back(RecordNumberText(r.index) + plain::LongDateTimeMs(DeviceTime(r.data)) + "; " +
                      plain::LongDateTimeMs(DeviceTime(r.data + 9)));
  return TJournalStep::kGoOn;
}

}  // namespace morvell::formatters
