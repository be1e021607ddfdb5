// The telesignal journal of the I/O module 3743 (0x12), 11 bytes: packed
// time, telesignal number, bounce time, checksum.
#include "formatters.h"
#include "journaltexts.h"
#include "core/littleendian.h"
#include "core/modbustime.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell::formatters {

TJournalStep Telesignals(const TJournalRecord& r, const TJournalContext&, TJournalOutput& out) {
  using namespace recordcheck;
  constexpr size_t kSize = 11;
  if (!HasData(r, out) || !HasSize(r, kSize, out)) return TJournalStep::kStop;
  const uint8_t* d = r.data;
  // A bad checksum (byte 10, over bytes 0 to 9) replaces only the time; the telesignal number at
  // byte 7 and the bounce time at bytes 8 and 9 are still printed, and the journal continues.
  const std::string time = RecordChecksumOk(d, kSize - 1, out) ? plain::ShortDateTime(morvell::UnpackModbusTime(d))
                                                    : std::string(journaltexts::kChecksumError);
  out.lines.push_back(RecordNumberText(r.index) + time + "   ; " + plain::FormatC("%u", d[7]) + " ; " +
                      plain::FormatC("%u", morvell::LoadLe16(d + 8)) + "; ");
  return TJournalStep::kGoOn;
}

}  // namespace morvell::formatters
