// journal: the records of one journal of a transducer, one row per line the
// archive viewer shows, formatted by the program's own journal formatters.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "exitcodes.h"
#include "journalrecord.h"
#include "journalcolumns.h"
#include "journalrow.h"
#include "opening.h"
#include "profilesconfig.h"

namespace morvell::cli {

namespace {

// The upper bound for --first and --count. Record indexes are uint32_t, and 0xFFFFFFFF is the
// largest one that fits.
constexpr int64_t kMaxRecords = 0xFFFFFFFF;

// State shared between RunJournal and the two callbacks, which reach it through the control's user
// pointer during ipcMReadControlled. RunJournal reads the flags and counters after the read
// returns.
struct JournalRun {
  explicit JournalRun(Session& s) : session(s) {}
  Session& session;
  int code = 0;
  const TJournalContext* context = nullptr;
  const JournalLayout* layout = nullptr;
  uint32_t first = 0;  // 0-based index of the first record printed
  uint32_t last = 0;   // 0-based index after the last (0: to the end)
  std::string what;    // the progress bar's text
  // Its address goes into the read control, and OnProgress sets it to 1 when a stop is requested.
  volatile int32_t cancel = 0;
  bool enough = false;         // --count records printed
  bool writeFailed = false;
  std::optional<TJournalProblem> problem;
  uint32_t written = 0;  // records printed
  uint32_t damaged = 0;  // of them, records that failed their checksum
  uint32_t total = 0;    // records the journal holds, as its progress says
};

// Called for each record. It returns 0 on a null record or info, a failed write, a formatter stop,
// or once the last wanted record is done, and 1 otherwise.
uint8_t OnRecord(void* user, const uint8_t* record, TMagazineInfoEx* info) {
  auto& run = *static_cast<JournalRun*>(user);
  if (record == nullptr || info == nullptr) return 0;
  const TJournalRecord r = JournalRecordFromInfo(record, *info);
  // Records before --first are passed over unformatted, with 1 so the read goes on. For example,
  // --first 5 gives run.first 4, so indexes 0 to 3 are skipped.
  if (r.index < run.first) return 1;
  TJournalOutput out;
  const TJournalStep step = FormatJournalRecord(run.code, r, *run.context, out);
  for (const std::string& line : out.lines)
    if (!run.session.Write(JournalListRow(*run.layout, line))) run.writeFailed = true;
  for (const auto& cells : out.rows)
    if (!run.session.Write(JournalGridRow(*run.layout, cells))) run.writeFailed = true;
  if (out.problem) run.problem = out.problem;
  // A record counts as written once it yields any list line or grid row, even if a write of it
  // failed.
  if (!out.lines.empty() || !out.rows.empty()) ++run.written;
  run.damaged += static_cast<uint32_t>(out.damaged);
  if (run.writeFailed || step == TJournalStep::kStop) return 0;
  // run.last is an exclusive end. With --first 5 --count 3, first is 4 and last is 7, so index 6
  // sets `enough` after three records.
  if (run.last != 0 && r.index + 1 >= run.last) {
    run.enough = true;
    return 0;
  }
  return 1;
}

void OnProgress(void* user, uint32_t done, uint32_t total) {
  auto& run = *static_cast<JournalRun*>(user);
  run.total = total;
  if (run.session.StopRequested()) run.cancel = 1;  // the library looks before the next chunk
  // Start is repeated with each report's total, so the bar follows the latest count before Show
  // draws `done`.
  run.session.Progress().Start(static_cast<long>(total));
  run.session.Progress().Show(static_cast<long>(done), run.what);
}

std::string CodesText(const std::vector<int>& codes) {
  std::string text;
  // Each code is shown as two-digit hex, separated by ", ".
  for (int c : codes) text += (text.empty() ? "" : ", ") + HexText(static_cast<uint32_t>(c), 2);
  return text;
}

}  // namespace

int RunJournal(Session& session, const Arguments& args) {
  int address = 0;
  if (!ParseAddress(args.Words()[0], address)) return CommandUsageError(session, "journal", "not an address");
  int64_t code = 0, first = 1, count = 0;
  if (!ParseNumber(args.Words()[1], 1, 0xFF, code))
    return CommandUsageError(session, "journal", "KIND: a journal code, e.g. 4 or 0x04");
  if (args.Has("--first") && !ParseNumber(args.Get("--first"), 1, kMaxRecords, first))
    return CommandUsageError(session, "journal", "--first: a record number from 1");
  if (args.Has("--count") && !ParseNumber(args.Get("--count"), 0, kMaxRecords, count))
    return CommandUsageError(session, "journal", "--count: a number of records (0: to the end)");

  const io_handle_t handle = OpenSessionLine(session);
  if (handle == IO4710_NO_CHANNEL) return kExitLine;
  Channel channel(handle);
  FoundDevice device;
  if (const int failed = ReadTransducer(session, handle, address, "its journals are not read here", device)) return failed;
  const TSensorType& identity = device.identity.sensor;
  TJournalContext context = JournalContextFor(identity);
  const std::vector<int> codes = JournalCodesFor(context.variant);
  // Only codes kept by the device's variant are read. Any other code is a usage error, and the
  // message lists the valid codes.
  if (std::find(codes.begin(), codes.end(), static_cast<int>(code)) == codes.end()) {
    session.Message(AddressText(address) + " (variant " + HexText(context.variant, 2) + ") keeps no journal " +
                    HexText(static_cast<uint32_t>(code), 2) + "; its journals: " + CodesText(codes));
    return kExitUsage;
  }
  context.summerTimeCorrection = session.Line().settings.summerTimeCorrection;
  // The lambda captures handle and address by value and asks the device only when it is called.
  context.tariffCount = [handle, address] { return ipcGetTaxCount(handle, address); };

  if (code == kJournalSlices) {
    uint8_t frames[3] = {};
    errClear();
    if (ipcGetConfigFrames(handle, address, frames) == 1) {
      context.powerKind = frames[0];
      // frames[1] and frames[2] form a little-endian minute count. Frames {k, 0x1E, 0x00} give 30
      // minutes, which is 1800 seconds.
      context.slicePeriodSeconds = static_cast<uint32_t>(frames[1] | frames[2] << 8) * 60;
    } else {
      session.Message(AddressText(address) + ", time-slice configuration: " + ExchangeFailure());
      return session.StopRequested() ? kExitInterrupted : kExitDevice;
    }
  }
  TProfilesConfig profiles;
  std::vector<std::string> gridColumns;
  if (code == kJournalProfiles) {
    profiles.SetIdentity(identity);
    errClear();
    if (profiles.ReadFromDevice(handle, address) != 0) {
      session.Message(AddressText(address) + ", profile configuration: " + ExchangeFailure());
      return session.StopRequested() ? kExitInterrupted : kExitDevice;
    }
    // context points at the local `profiles`, which outlives the read below because both are in
    // this function's scope.
    context.profiles = &profiles;
    gridColumns = profiles.ColumnNames();
  }
  JournalLayout layout;
  // The layout depends on code, variant, power kind and, for profile journals only, the device's
  // column names.
  if (!JournalLayoutFor(static_cast<int>(code), context.variant, context.powerKind, gridColumns, layout)) {
    session.Message("journal " + HexText(static_cast<uint32_t>(code), 2) + " has no columns to show");
    return kExitUsage;
  }

  JournalRun run(session);
  run.code = static_cast<int>(code);
  run.context = &context;
  run.layout = &layout;
  // --first is 1-based, while run.first is 0-based.
  run.first = static_cast<uint32_t>(first - 1);
  // A count of 0 means read to the end. Otherwise the end is first-1+count, capped at kMaxRecords.
  run.last = count == 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(first - 1 + count, kMaxRecords));
  run.what = "journal " + HexText(static_cast<uint32_t>(code), 2) + " of " + AddressText(address);
  TMagazineReadControl control{&run, OnRecord, OnProgress, &run.cancel};
  TMagazineInfoEx info{};
  errClear();
  const int32_t done = ipcMReadControlled(handle, address, static_cast<int32_t>(code), &control, &info);
  // Cleared before any message below is written.
  session.Progress().Clear();
  // A failed write outranks every other outcome.
  if (run.writeFailed) return kExitDevice;
  const std::string journal = AddressText(address) + ", journal " + HexText(static_cast<uint32_t>(code), 2);
  // Damaged records are printed as the program shows them, and the run fails.
  auto damagedExit = [&](int status) {
    if (run.damaged == 0) return status;
    session.Message(journal + ": " + std::to_string(run.damaged) + " of " + std::to_string(run.written) +
                    " records printed failed their checksum");
    // Damaged records turn success into a device error. Any other status is kept.
    return status == kExitDone ? kExitDevice : status;
  };
  if (run.problem) {
    session.Message(journal + ": " + run.problem->text);
    return damagedExit(kExitDevice);
  }
  // Ending the read early once --count is met is success, whatever `done` holds.
  if (run.enough) return damagedExit(kExitDone);
  if (run.cancel != 0 || (done != 1 && session.StopRequested())) return damagedExit(kExitInterrupted);
  if (done != 1) {
    // IO_READ_NOTHING tells apart nothing read at all from a chunk failing partway.
    const std::string how = info.readStatus == IO_READ_NOTHING
                                ? "its information could not be read or is invalid"
                                : "a chunk failed after " + std::to_string(run.written) + " of " +
                                      std::to_string(run.total) + " records were written";
    session.Message(journal + ": " + how + (LibraryErrorText().empty() ? "" : " (" + LibraryErrorText() + ")"));
    return damagedExit(kExitDevice);
  }
  // A complete read still exits as interrupted if a stop came in.
  return damagedExit(session.StopRequested() ? kExitInterrupted : kExitDone);
}

}  // namespace morvell::cli
