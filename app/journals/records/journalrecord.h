// Journal records into text: one formatter per journal kind and layout.
// The archive reader hands each raw record with the journal's information
// block; the formatter checks the record size (and checksum where the
// layout has one) and adds the record's line (or, for the profile journal,
// its grid row). Plain C++, UTF-8 texts; nothing here throws, so a
// formatter can run inside the library's record callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io4710/archives.h"
#include "io4710/identity.h"
#include "profilesconfig.h"

namespace morvell {

// Journal codes.
enum TJournalCode : int {
  kJournalSlices = 0x01,
  kJournalEvents = 0x04,
  kJournalFlashAccess = 0x05,
  kJournalEnergyDay = 0x09,
  kJournalEnergyMonth = 0x0A,
  kJournalEnergyYear = 0x0B,
  kJournalEnergyYearSum = 0x0C,
  kJournalPowerLimit = 0x0D,
  kJournalPowerOnOff = 0x0E,
  kJournalTimeCorrection = 0x0F,
  kJournalProfiles = 0x10,
  kJournalAccess = 0x11,
  kJournalTelesignals = 0x12,
};

// What a formatter answers: go on with the next record, or stop the reading
// (after a problem, which it has put in the output).
enum class TJournalStep : uint8_t { kStop = 0, kGoOn = 1 };

// A problem to show once; the reading then stops.
struct TJournalProblem {
  enum class TKind {
    kBox,        // an error box with `caption`
    kException,  // shown as the application's exception box ("Нет данных")
  };
  TKind kind = TKind::kBox;
  std::string text;
  std::string caption;
};

// What records produced; formatters append to it.
struct TJournalOutput {
  std::vector<std::string> lines;              // list lines, each beginning with the record number text
  std::vector<std::vector<std::string>> rows;  // profile journal: grid rows, cell 0 the record number
  std::optional<TJournalProblem> problem;
  int damaged = 0;  // records shown with a checksum error
};

// What the formatters need to know of the device and the reading.
struct TJournalContext {
  uint8_t variant = 0;
  uint8_t version = 0;
  TSensorType identity{};    // for the frequency conversion
  int32_t scaleDivisor = 0;  // ipcGetKpp1 of the identity (time slices, new layout)
  // The power-slice block's power kind (1, 2 or 3) and its period in seconds.
  uint8_t powerKind = 0;
  uint32_t slicePeriodSeconds = 0;
  // The setting "AllowWinterSummerTimestampCorection": timestamps in summer
  // are shown one hour later.
  bool summerTimeCorrection = false;
  // The device's number of tariffs (ipcGetTaxCount), asked for every record
  // of the energy journals of variant 0x18 and 0x17 from version 10.
  std::function<int32_t()> tariffCount;
  // The profile configuration read from the device (journal 0x10); its
  // decoder state changes while a record is decoded.
  TProfilesConfig* profiles = nullptr;
};

// A context for a transducer: variant, version, identity and scale divisor.
TJournalContext JournalContextFor(const TSensorType& identity);

// True when the device's energy journals keep one record for all tariffs
// (variant 0x18, and 0x17 from version 10): only these need the tariff count.
bool KeepsAllTariffs(const TJournalContext& context);

// One raw record: its bytes (at least `size` readable), the library's record
// index (records already handed over) and the journal's valid record count.
struct TJournalRecord {
  const uint8_t* data = nullptr;
  size_t size = 0;
  uint32_t index = 0;
  uint32_t count = 0;
};

// The record as the library's callback gets it: size from the information
// block (byte 4), the record index, the valid count (the capacity when the
// journal has wrapped).
TJournalRecord JournalRecordFromInfo(const uint8_t* record, const TMagazineInfoEx& info);

// "%5d; " with index + 1.
std::string RecordNumberText(uint32_t index);

using TJournalFormatter = TJournalStep (*)(const TJournalRecord& record, const TJournalContext& context,
                                           TJournalOutput& output);

// The formatter of a journal code (the layout follows from the context);
// nullptr for a code whose records are not shown.
TJournalFormatter JournalFormatter(int code);

// JournalFormatter(code) applied; an unknown code stops with the size box.
// Never throws: whatever goes wrong becomes `output.problem` and kStop (the
// output then holds nothing of this record).
TJournalStep FormatJournalRecord(int code, const TJournalRecord& record, const TJournalContext& context,
                                 TJournalOutput& output) noexcept;

}  // namespace morvell
