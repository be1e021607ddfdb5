/*
 * Links the reader's per-record loop to the per-journal formatters. JournalContextFor builds the
 * formatters' context from a device identity. JournalRecordFromInfo wraps the library's record
 * bytes with the size, index and record count taken from the extended information.
 * FormatJournalRecord picks the formatter by journal code and runs it on that record.
 */
#include "journalrecord.h"

#include "formatters.h"
#include "journaltexts.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell {

TJournalContext JournalContextFor(const TSensorType& identity) {
  TJournalContext context;
  context.variant = identity.variant;
  context.version = identity.version;
  context.identity = identity;
  // The divisor comes from the library's ipcGetKpp1 for this identity.
  context.scaleDivisor = ipcGetKpp1(&identity);
  return context;
}

TJournalRecord JournalRecordFromInfo(const uint8_t* record, const TMagazineInfoEx& info) {
  const uint16_t count = static_cast<uint16_t>(info.raw[0] | info.raw[1] << 8);
  const uint16_t capacity = static_cast<uint16_t>(info.raw[2] | info.raw[3] << 8);
  TJournalRecord r;
  r.data = record;
  // Byte 4 of the raw information is the record size; bytes 0–1 and 2–3 are little-endian words.
  r.size = info.raw[4];
  r.index = info.recordIndex;
  // When the top bit of the capacity word is set, its low 15 bits are the count: 0x8200 gives 512.
  // Otherwise the count word is used.
  r.count = capacity & 0x8000 ? capacity & 0x7FFFu : count;
  return r;
}

// Zero-based index shown one-based, padded to five places: index 0 gives "    1; ".
std::string RecordNumberText(uint32_t index) { return plain::FormatC("%5d; ", static_cast<int>(index + 1)); }

TJournalFormatter JournalFormatter(int code) {
  switch (code) {
    case kJournalSlices:
      return formatters::Slices;
    case kJournalEvents:
      return formatters::Events;
    case kJournalFlashAccess:
      return formatters::FlashAccess;
    case kJournalEnergyDay:
      return formatters::EnergyDay;
    case kJournalEnergyMonth:
      return formatters::EnergyMonth;
    case kJournalEnergyYear:
    // Both year journals share one formatter.
    case kJournalEnergyYearSum:
      return formatters::EnergyYear;
    case kJournalPowerLimit:
      return formatters::PowerLimit;
    case kJournalPowerOnOff:
      return formatters::PowerOnOff;
    case kJournalTimeCorrection:
      return formatters::TimeCorrection;
    case kJournalProfiles:
      return formatters::Profiles;
    case kJournalAccess:
      return formatters::Access;
    case kJournalTelesignals:
      return formatters::Telesignals;
    default:
      return nullptr;
  }
}

TJournalStep FormatJournalRecord(int code, const TJournalRecord& record, const TJournalContext& context,
                                 TJournalOutput& output) {
  const TJournalFormatter formatter = JournalFormatter(code);
  // A code with no formatter ends the read with the size-mismatch box.
  if (!formatter) return recordcheck::Box(output, journaltexts::kSizeMismatch);
  return formatter(record, context, output);
}

}  // namespace morvell
