/*
 * Prepares what a journal formatter needs and hands each record to the formatter of its journal
 * code. A caller builds a context once per device with JournalContextFor, wraps each raw record
 * with JournalRecordFromInfo, and passes it to FormatJournalRecord. FormatJournalRecord picks the
 * formatter through JournalFormatter and turns any exception into a problem in the output, so
 * nothing crosses its noexcept boundary.
 */
#include "journalrecord.h"

#include <exception>

#include "core/littleendian.h"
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
  // Only the identity-derived fields are set here. The power kind, slice period, tariff count and
  // profile configuration keep their defaults until the caller fills them.
  context.scaleDivisor = ipcGetKpp1(&identity);
  return context;
}

TJournalRecord JournalRecordFromInfo(const uint8_t* record, const TMagazineInfoEx& info) {
  // The information block's raw bytes 0..1 hold the count and 2..3 the capacity, both
  // little-endian; byte 4 holds the record size.
  const uint16_t count = LoadLe16(&info.raw[0]);
  const uint16_t capacity = LoadLe16(&info.raw[2]);
  TJournalRecord r;
  r.data = record;
  r.size = info.raw[4];
  r.index = info.recordIndex;
  // A set high bit in the capacity makes its low 15 bits the valid count: capacity 0x8100 gives
  // 256. Otherwise the stored count is used.
  r.count = capacity & 0x8000 ? capacity & 0x7FFFu : count;
  return r;
}

// Index 0 gives "    1; ". The trailing "; " closes section 0 of the list line.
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
                                 TJournalOutput& output) noexcept {
  const TJournalFormatter formatter = JournalFormatter(code);
  // A code with no formatter stops the reading with the size-mismatch box.
  if (!formatter) return recordcheck::Box(output, journaltexts::kSizeMismatch);
  // Runs inside the library's record callback: nothing may leave as an
  // exception, not even a failed allocation or a throwing tariff count.
  const size_t lines = output.lines.size();
  // The sizes are noted before the call so that a throw can cut away whatever the failing record
  // had already appended.
  const size_t rows = output.rows.size();
  try {
    return formatter(record, context, output);
  } catch (const std::exception& e) {
    output.lines.resize(lines);
    output.rows.resize(rows);
    output.problem = TJournalProblem{TJournalProblem::TKind::kException, e.what(), {}};
  } catch (...) {
    output.lines.resize(lines);
    output.rows.resize(rows);
    output.problem = TJournalProblem{TJournalProblem::TKind::kException, journaltexts::kNoData, {}};
  }
  return TJournalStep::kStop;
}

}  // namespace morvell
