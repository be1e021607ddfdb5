/*
 * Reads a device's journals through the link library and turns them into list lines or grid rows
 * plus the boxes to show. Open keeps the channel, address and identity and rebuilds the
 * formatters' context; ReadSlices and PrepareRead later fill that same context_ with the slice
 * period, power kind and tariff count. Read runs PrepareRead and then ReadRecords. ReadRecords
 * gives the library a TReadState through the user pointer: OnRecord formats each record into the
 * pending output, and OnProgress flushes it to the caller's batch after each chunk. ReadOutcome
 * turns the result's flags into boxes.
 */
#include "journalreader.h"

#include "core/littleendian.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "journalcolumns.h"
#include "journals/journalviewtexts.h"
#include "journaltexts.h"

namespace morvell {
namespace {

// What the library's callbacks reach through their user pointer.
struct TReadState {
  // The journal code, passed to the formatter with every record.
  int code = 0;
  const TJournalContext* context = nullptr;
  // Points at the caller's function, which may be empty; it is tested before every call.
  const std::function<bool()>* stopped = nullptr;
  const TJournalReader::TBatch* batch = nullptr;
  // Lines and rows formatted since the last flush, plus the formatter's problem once one occurs; a
  // flush takes the lines and rows but leaves the problem here.
  TJournalOutput pending;
  // Counts only records whose formatter returned kGoOn; the final flush passes it as both read and
  // total.
  uint32_t records = 0;
  bool stopRequested = false;
};

// Returns 1 to let the library go on and 0 to end its read; a refused record is neither formatted
// nor counted.
uint8_t OnRecord(void* user, const uint8_t* record, TMagazineInfoEx* extended) {
  auto& state = *static_cast<TReadState*>(user);
  // Once a formatter has left a problem, every later record is refused at once.
  if (state.pending.problem) return 0;
  // The stop is asked before formatting, so the record in hand is dropped and the read ends within
  // the current chunk.
  if (*state.stopped && (*state.stopped)()) {
    state.stopRequested = true;
    return 0;
  }
  const TJournalStep step =
      FormatJournalRecord(state.code, JournalRecordFromInfo(record, *extended), *state.context, state.pending);
  // Any step other than kGoOn ends the read; the formatter has already written its problem or box
  // into pending.
  if (step != TJournalStep::kGoOn) return 0;
  ++state.records;
  return 1;
}

// Hands the lines and rows formatted so far to the batch; a problem stays
// for the result.
void Flush(TReadState& state, uint32_t read, uint32_t total) {
  // Nothing is posted when there is no batch callback or the chunk formatted nothing, so the
  // window never gets an empty batch.
  if (!*state.batch || (state.pending.lines.empty() && state.pending.rows.empty())) return;
  // Swapping leaves pending's vectors empty for the next chunk.
  TJournalOutput out;
  out.lines.swap(state.pending.lines);
  out.rows.swap(state.pending.rows);
  (*state.batch)(std::move(out), read, total);
}

// The library's per-chunk progress: the formatted output goes out with the library's own read and
// total counts.
void OnProgress(void* user, uint32_t read, uint32_t total) { Flush(*static_cast<TReadState*>(user), read, total); }

// A box under the common error caption; it returns the outcome so calls can be chained.
TEngineOutcome& ErrorBox(TEngineOutcome& outcome, const QString& text) {
  return outcome.ErrorBox(Utf8(kTextErrorCaption), text);
}

// The box for a read that failed, by the read status of the information.
QString ReadFailureText(uint32_t status) {
  // The status comes from the library's extended information; any status not listed gets the
  // general read-error text.
  switch (status) {
    case IO_READ_NOTHING: return Utf8(kTextReadStage1);
    case IO_READ_FAILED: return Utf8(kTextReadStage2);
    case IO_READ_STOPPED: return Utf8(kTextReadStage3);
    default: return Utf8(kTextReadOther);
  }
}

// Box order: slice block, then a profile failure, the formatter's problem or the failed stage,
// each excluding the next. A stop with no problem fails the outcome but adds no box.
TEngineOutcome ReadOutcome(const TJournalReadResult& r) {
  TEngineOutcome outcome;
  if (!r.ok) outcome.Fail();
  // A slice failure adds a box but does not fail the outcome by itself; the read went on with the
  // old period.
  if (r.slicesFailed) ErrorBox(outcome, Utf8(kTextSlicesConfigReadFailed));
  if (r.profilesFailed) {
    ErrorBox(outcome, Utf8(journaltexts::kProfilesConfigUnread));
  } else if (r.problem) {
    // An exception-kind problem is raised with its text instead of boxed, and no stage box follows
    // it.
    if (r.problem->kind == TJournalProblem::TKind::kException) {
      outcome.Raise(Utf8(r.problem->text));
    } else {
      // The formatter's own box, then the stage at which the read ended.
      outcome.ErrorBox(Utf8(r.problem->caption), Utf8(r.problem->text));
      ErrorBox(outcome, ReadFailureText(r.info.readStatus));
    }
  } else if (!r.ok && !r.stopped) {
    ErrorBox(outcome, ReadFailureText(r.info.readStatus));
  }
  return outcome;
}

}  // namespace

// Only clear levels 1 and 2 allow clearing; 0 and any other value refuse.
bool JournalClearAllowed(const TMagazineInfoEx& info) { return info.clearLevel == 1 || info.clearLevel == 2; }

void TJournalReader::Open(io_handle_t channel, int address, const TSensorType& identity) {
  channel_ = channel;
  address_ = address;
  identity_ = identity;
  codes_ = JournalCodesFor(identity.variant);
  // JournalContextFor builds a fresh context, so the summer-time setting is carried across a
  // reopen by hand.
  const bool summer = context_.summerTimeCorrection;
  context_ = JournalContextFor(identity);
  context_.summerTimeCorrection = summer;
  // Formatters reach the profile configuration through this pointer to the member.
  context_.profiles = &profiles_;
  profiles_.SetIdentity(identity);
}

bool TJournalReader::ReadInfo(int code, TMagazineInfoEx& info) const {
  return ipcMGetInfo2(channel_, address_, code, &info) == 1;
}

TEngineOutcome TJournalReader::ReadInformation(int code, std::optional<TMagazineInfoEx>& info) {
  TEngineOutcome outcome;
  // For journal 0x01 a failed slice block still lets command 30 run; each failure adds its own
  // box.
  if (code == kJournalSlices && !ReadSlices()) ErrorBox(outcome, Utf8(kTextSlicesConfigReadFailed));
  TMagazineInfoEx read{};
  // The caller's optional is set only on success; on failure it keeps what it held.
  if (ReadInfo(code, read)) info = read;
  else ErrorBox(outcome.Fail(), Utf8(kTextReadStage1));
  return outcome;
}

bool TJournalReader::ReadSlices() {
  uint8_t block[3] = {};
  // On failure the previous power kind and period stay in the context.
  if (ipcGetConfigFrames(channel_, address_, block) != 1) return false;
  context_.powerKind = block[0];
  // Byte 0 is the power kind and bytes 1–2 are the period in minutes, little-endian, stored as
  // seconds: 0x1E, 0x00 gives 30 minutes, that is 1800 s.
  context_.slicePeriodSeconds = LoadLe16(&block[1]) * 60u;
  return true;
}

TJournalReader::TColumns TJournalReader::Columns(int code, int listWidth) const {
  // The number column: narrower in the list than in the profile grid.
  constexpr int kNumberWidth = 50, kGridNumberWidth = 80;
  TColumns c;
  c.headers.push_back(kJournalNumberHeader);
  c.widths.push_back(code == kJournalProfiles ? kGridNumberWidth : kNumberWidth);
  if (code == kJournalProfiles) {
    const std::vector<std::string> names = profiles_.ColumnNames();
    for (size_t i = 0; i < names.size(); ++i) {
      c.headers.push_back(names[i]);
      c.widths.push_back(profiles_.ColumnWidth(static_cast<int>(i)));
    }
    return c;
  }
  // When JournalColumns yields nothing, the grid has only the number column.
  if (const auto list = JournalColumns(code, identity_.variant, context_.powerKind, listWidth)) {
    c.headers.insert(c.headers.end(), list->headers.begin(), list->headers.end());
    c.widths.insert(c.widths.end(), list->widths.begin(), list->widths.end());
  }
  return c;
}

bool TJournalReader::PrepareRead(int code, TJournalReadResult& result) {
  // A slice failure is only flagged and the read goes on; a profile failure stops it, so its
  // outcome is built here because ReadRecords will not run.
  if (code == kJournalSlices && !ReadSlices()) result.slicesFailed = true;
  if (code == kJournalProfiles && profiles_.ReadFromDevice(channel_, address_) != 0) {
    result.profilesFailed = true;
    result.outcome = ReadOutcome(result);
    return false;
  }
  // The tariff count is asked once before the read, and only of a device
  // whose records need it: a device exchange inside the library's record
  // callback would nest in its read.
  if (code >= kJournalEnergyDay && code <= kJournalEnergyYearSum && KeepsAllTariffs(context_)) {
    const int32_t tariffs = ipcGetTaxCount(channel_, address_);
    // The value is captured, so every record sees the same count; a zero or negative count is kept
    // and the energy formatter boxes it.
    context_.tariffCount = [tariffs] { return tariffs; };
  } else {
    // Cleared for every other journal, so no count from an earlier read is reused.
    context_.tariffCount = nullptr;
  }
  return true;
}

void TJournalReader::ReadRecords(int code, const std::function<bool()>& stopped, const TBatch& batch,
                                 TJournalReadResult& result) {
  // The library's callbacks reach state only through control.user while ipcMReadControlled runs in
  // this frame.
  TReadState state;
  state.code = code;
  state.context = &context_;
  state.stopped = &stopped;
  state.batch = &batch;
  TMagazineReadControl control{};
  control.user = &state;
  control.record = &OnRecord;
  control.progress = &OnProgress;
  // No cancel callback: stopping works only through OnRecord returning 0.
  control.cancel = nullptr;
  result.ok = ipcMReadControlled(channel_, address_, code, &control, &result.info) == 1;
  result.problem = state.pending.problem;
  // Hands over whatever was formatted after the library's last progress call.
  Flush(state, state.records, state.records);
  result.stopped = state.stopRequested;
  result.records = state.records;
  // A problem or a stop makes the read not ok even when the library itself reported success.
  if (result.problem || result.stopped) result.ok = false;
  result.outcome = ReadOutcome(result);
}

TJournalReadResult TJournalReader::Read(int code, const std::function<bool()>& stopped, const TBatch& batch) {
  TJournalReadResult result;
  if (PrepareRead(code, result)) ReadRecords(code, stopped, batch, result);
  return result;
}

TEngineOutcome TJournalReader::Clear(int code, uint32_t password) const {
  TEngineOutcome outcome;
  if (ipcMClear(channel_, address_, code, password) != 1)
    outcome.Fail().ErrorBox(Utf8(kTextErrorCaption), TextJournalClearError(code));
  return outcome;
}

}  // namespace morvell
