// The profile journal (0x10): a grid row per record, decoded by the profile
// configuration read from the device, only when that configuration's record
// size is the journal's.
#include "formatters.h"
#include "journaltexts.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell::formatters {

TJournalStep Profiles(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out) {
  using namespace recordcheck;
  if (!HasData(r, out)) return TJournalStep::kStop;
  if (!c.profiles) return Box(out, journaltexts::kProfilesConfigUnread);
  if (!HasSize(r, c.profiles->RecordSize(), out)) return TJournalStep::kStop;
  std::vector<std::string> row{plain::FormatC("%u", r.index + 1)};
  for (std::string& cell : c.profiles->RecordCells(r.data, r.size)) row.push_back(std::move(cell));
  out.rows.push_back(std::move(row));
  return TJournalStep::kGoOn;
}

}  // namespace morvell::formatters
