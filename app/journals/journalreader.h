// The archive viewer's engine: the journals a device keeps, a journal's
// information, reading its records chunk by chunk into list lines (or
// profile grid rows) with progress and a prompt stop, and clearing a
// journal. Plain C++ over the link library; it never touches a widget, so
// Read runs on the worker while the window shows the batches it posts. The
// boxes a read, the information or a clear gives come in their outcomes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/enginecontext.h"
#include "io4710.h"
#include "journalrecord.h"
#include "profilesconfig.h"

namespace morvell {

// How a read ended.
struct TJournalReadResult {
  bool ok = false;             // every record was read and formatted (an empty journal included)
  bool stopped = false;        // the owner asked to stop
  bool slicesFailed = false;   // journal 0x01: the power-slice block could not be read (the old period kept)
  bool profilesFailed = false; // journal 0x10: the profile configuration could not be read
  uint32_t records = 0;        // records formatted
  TMagazineInfoEx info{};      // the library's extended information, with its read status
  std::optional<TJournalProblem> problem;  // a formatter's problem (the read stopped there)
  // The boxes to show, in order: the slice or profile configuration not
  // read, a formatter's problem, the stage at which the read failed.
  TEngineOutcome outcome;
};

class TJournalReader {
 public:
  // Records of one chunk, formatted, with the progress of the read.
  using TBatch = std::function<void(TJournalOutput&& records, uint32_t read, uint32_t total)>;

  // A device: its identity gives the journal list and the formatters' context.
  void Open(io_handle_t channel, int address, const TSensorType& identity);

  io_handle_t Channel() const { return channel_; }
  int Address() const { return address_; }
  const TSensorType& Identity() const { return identity_; }
  uint8_t Variant() const { return identity_.variant; }
  // The journal codes in list order.
  const std::vector<int>& Codes() const { return codes_; }

  // The setting "AllowWinterSummerTimestampCorection" for the formatters.
  void SetSummerTimeCorrection(bool on) { context_.summerTimeCorrection = on; }

  // Command 30 with the conversions; false when it failed.
  bool ReadInfo(int code, TMagazineInfoEx& info) const;
  // The information as the information panel asks it: the power-slice block
  // first for journal 0x01, then command 30; a box for each that failed.
  TEngineOutcome ReadInformation(int code, std::optional<TMagazineInfoEx>& info);
  // The power-slice block (journal 0x01): the power kind and the period;
  // false when it could not be read (the previous values stay).
  bool ReadSlices();
  uint32_t SlicePeriodMinutes() const { return context_.slicePeriodSeconds / 60; }
  const TProfilesConfig& Profiles() const { return profiles_; }

  // The grid's sections (the number first) with their widths (0 hides a
  // section) for a journal; the list width shares out the free sections.
  struct TColumns {
    std::vector<std::string> headers;
    std::vector<int> widths;
  };
  TColumns Columns(int code, int listWidth) const;

  // What a read needs before the records: the power-slice block (0x01),
  // the profile configuration (0x10), the tariff count (energy journals).
  // Sets the flags of `result`; false when the read cannot go on (its
  // outcome then set).
  bool PrepareRead(int code, TJournalReadResult& result);
  // The records alone (after PrepareRead); sets the outcome.
  void ReadRecords(int code, const std::function<bool()>& stopped, const TBatch& batch, TJournalReadResult& result);

  // PrepareRead, then ReadRecords. Reads every record of the journal. `stopped` is asked before each record
  // is formatted, so a stop takes effect within the chunk being read;
  // `batch` gets each chunk's lines (rows) after the chunk. Any problem is
  // in the result; nothing throws.
  TJournalReadResult Read(int code, const std::function<bool()>& stopped, const TBatch& batch);

  // Command 29 with the password, then the journal must hold at most one
  // record; the clearing box when it failed.
  TEngineOutcome Clear(int code, uint32_t password) const;

 private:
  io_handle_t channel_ = -1;
  int address_ = 0;
  TSensorType identity_{};
  std::vector<int> codes_;
  TJournalContext context_;
  TProfilesConfig profiles_;
};

// The clear methods of the information's byte 14 that let the user clear.
bool JournalClearAllowed(const TMagazineInfoEx& info);

}  // namespace morvell
