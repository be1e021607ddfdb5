/*
 * Reads the journal's two sizes, then its records one request at a time, and reads and writes the
 * journal input mask. Read builds a local journal and assigns it only after every record is in. A
 * failed or stopped reading therefore leaves the caller's journal unchanged. WriteMask reuses
 * ReadMask to check the write.
 */
#include "modules/rk3742/rk3742journalengine.h"

#include "core/utf8text.h"
#include "io4710.h"
#include "modules/rk3742/rk3742texts.h"

namespace morvell {
namespace {

constexpr int kAnswer = 10;

}  // namespace

TEngineOutcome TRk3742JournalEngine::Read(bool emergency, TRk3742Journal& journal, const TEngineContext& steps) const {
  TEngineOutcome outcome;
  uint8_t sizes[kAnswer] = {};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3742_JOURNAL_SIZES, nullptr, sizes, kAnswer, 0, 0) != 1)
    return outcome.Fail().Raise(Utf8(rk3742texts::kSizeFailed));
  TRk3742Journal read;
  // Each size is one byte, so a reading has at most 255 records.
  read.count = sizes[0];
  read.emergencyCount = sizes[1];
  const int count = emergency ? read.emergencyCount : read.count;
  // An error message is given, but the outcome stays ok. The loop runs zero times, so the journal
  // gets the sizes and no records.
  if (emergency && count == 0) outcome.Error(Utf8(rk3742texts::kEmergencyEmpty));
  for (int i = 0; i < count; ++i) {
    // Pause(0) between records is where a stop request ends the reading.
    if (!steps.Pause(0)) return outcome.Fail();
    // The record index goes in the first parameter byte and fits because count is at most 255; the
    // other bytes are zero.
    uint8_t parameters[9] = {static_cast<uint8_t>(i)};
    uint8_t record[kAnswer] = {};
    if (ipcCmdRun(channel_, address_, IO_RKCMD_3742_JOURNAL_RECORD, parameters, record, kAnswer, 0, 0) != 1)
      return outcome.Fail().Raise(Utf8(rk3742texts::kRecordFailed));
    read.records.push_back(modules::Rk3742JournalRecord(record));
  }
  journal = read;
  return outcome;
}

TEngineOutcome TRk3742JournalEngine::ReadMask(uint8_t& mask) const {
  TEngineOutcome outcome;
  uint8_t answer[kAnswer] = {};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3742_JOURNAL_MASK, nullptr, answer, kAnswer, 0, 0) != 1)
    return outcome.Fail().Raise(Utf8(rk3742texts::kMaskReadFailed));
  mask = answer[0];
  return outcome;
}

TEngineOutcome TRk3742JournalEngine::WriteMask(uint8_t mask) const {
  TEngineOutcome outcome;
  uint8_t parameters[9] = {mask};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3742_SET_JOURNAL_MASK, parameters, nullptr, 0, IO_PRE_WRITE_ENABLE, 0) != 1)
    return outcome.Fail().Raise(Utf8(rk3742texts::kMaskWriteFailed));
  uint8_t back = 0;
  outcome = ReadMask(back);
  // A failed read-back is passed on as it is. The mismatch is raised only when the read-back
  // succeeded.
  if (outcome.ok && back != mask) outcome.Fail().Raise(Utf8(rk3742texts::kMaskMismatch));
  return outcome;
}

}  // namespace morvell
