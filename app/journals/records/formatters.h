// The formatters of each journal kind (see journalrecord.h).
#pragma once

#include "journalrecord.h"

namespace morvell::formatters {

// Each formatter takes one raw record and appends its text to the output. It answers kGoOn, or
// kStop when the reading must end. JournalFormatter maps each journal code to one of these.
TJournalStep Events(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
// Reads 10-byte records: an operation code followed by the device time.
TJournalStep FlashAccess(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
TJournalStep Access(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
TJournalStep Telesignals(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
TJournalStep PowerOnOff(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
TJournalStep TimeCorrection(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
TJournalStep PowerLimit(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
TJournalStep EnergyDay(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
TJournalStep EnergyMonth(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
// Serves both the yearly energy journal and the yearly sum journal (0x0B and 0x0C).
TJournalStep EnergyYear(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
// Serves journal 0x01, whose list sections depend on the context's power kind.
TJournalStep Slices(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);
// Serves journal 0x10, the one journal that JournalColumns gives no list sections to.
TJournalStep Profiles(const TJournalRecord& record, const TJournalContext& context, TJournalOutput& output);

}  // namespace morvell::formatters
