// A journal record as a device may send it, under every device and reading
// context: the first bytes choose the journal, the device and what the
// reading knows (power kind, tariff count, profile configuration); the rest
// is the record, in a buffer of exactly its size. A formatter either adds
// output or names its problem, and reads nothing beyond the record.
#include <cstring>
#include <memory>

#include "fuzz_check.h"
#include "journalrecord.h"

namespace {

constexpr size_t kContextBytes = 12;

using morvell::fuzzing::check;

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kContextBytes) return 0;
  TSensorType identity{};
  identity.model = 0x4710;
  identity.variant = data[1];
  identity.version = data[2];
  identity.inputType = data[3] & 0x0F;
  morvell::TJournalContext context = morvell::JournalContextFor(identity);
  context.powerKind = data[3] >> 4;
  context.summerTimeCorrection = data[4] & 1;
  context.slicePeriodSeconds = static_cast<uint32_t>(data[4] >> 1) * 60;
  const int32_t tariffs = static_cast<int8_t>(data[5]);
  context.tariffCount = [tariffs] { return tariffs; };
  morvell::TProfilesConfig profiles;
  profiles.SetValues({.typeMask = Le32(data + 6), .intervalType = data[10] & 3u});
  context.profiles = &profiles;

  const size_t recordSize = size - kContextBytes;
  std::unique_ptr<uint8_t[]> record(new uint8_t[recordSize ? recordSize : 1]);
  if (recordSize) std::memcpy(record.get(), data + kContextBytes, recordSize);
  const uint32_t count = data[11] + 1u;
  const morvell::TJournalRecord r{recordSize ? record.get() : nullptr, recordSize, data[11] / 2u, count};

  morvell::TJournalOutput out;
  const morvell::TJournalStep step = morvell::FormatJournalRecord(data[0], r, context, out);
  if (step == morvell::TJournalStep::kGoOn) {
    check(!out.problem && (!out.lines.empty() || !out.rows.empty()));
    for (const auto& row : out.rows) check(row.size() == static_cast<size_t>(profiles.ColumnCount()) + 1);
  } else {
    check(out.problem && out.lines.empty() && out.rows.empty());
  }
  return 0;
}
