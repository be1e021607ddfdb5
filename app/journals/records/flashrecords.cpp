// The flash-access journal (0x05), 10 bytes: operation code, device time.
#include "formatters.h"
#include "journaltexts.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell::formatters {

namespace {

constexpr size_t kSize = 10;

// Codes 0..12 index the operation table and 13..15 are unknown. From 16 the code names a journal:
// 16..31 an erased one (code - 15), 32 and above a written one (code - 31), so 16 and 32 both name
// journal 1.
std::string OperationName(uint8_t code) {
  if (code <= 12) return journaltexts::kFlashOperations[code];
  if (code < 16) return journaltexts::kUnknownOperation;
  if (code >= 32) return plain::FormatC("%s:%s", journaltexts::kJournalWritten, plain::JournalName(code - 31).c_str());
  return plain::FormatC("%s:%s", journaltexts::kJournalErased, plain::JournalName(code - 15).c_str());
}

}  // namespace

TJournalStep FlashAccess(const TJournalRecord& r, const TJournalContext&, TJournalOutput& out) {
  using namespace recordcheck;
  // The size checks come before any read of data[0] or of the time at data + 1, and a failed check
  // ends the reading with kStop.
  if (!HasData(r, out) || !HasSize(r, kSize, out)) return TJournalStep::kStop;
  // The list line is the record number, the operation name, "; " and the device time read from
  // byte 1 on, so it fills the two sections of the flash header.
  out.lines.push_back(RecordNumberText(r.index) + OperationName(r.data[0]) + "; " +
                      plain::LongDateTime(DeviceTime(r.data + 1)));
  return TJournalStep::kGoOn;
}

}  // namespace morvell::formatters
