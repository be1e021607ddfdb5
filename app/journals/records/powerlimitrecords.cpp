// The power-limit journal (0x0D), 15 bytes: start and end as year - 2000,
// month, day, hours, minutes; zone; tariff; power as a signed 24-bit number.
#include "formatters.h"
#include "journaltexts.h"
#include "core/littleendian.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell::formatters {

namespace {

std::string MomentText(const uint8_t* b) {
  return plain::FormatC(journaltexts::kLimitTimeFormat, b[2], plain::MonthNameGenitive(b[1]).c_str(), 2000 + b[0], b[3],
                        b[4]);
}

int32_t Signed24(uint32_t raw) { return static_cast<int32_t>(raw << 8) >> 8; }

}  // namespace

TJournalStep PowerLimit(const TJournalRecord& r, const TJournalContext&, TJournalOutput& out) {
  using namespace recordcheck;
  constexpr size_t kSize = 15;
  if (!HasData(r, out) || !HasSize(r, kSize, out)) return TJournalStep::kStop;
  const uint8_t* d = r.data;
  out.lines.push_back(RecordNumberText(r.index) + plain::FormatC("%u; %u; ", d[11], d[10]) + MomentText(d) +
                      MomentText(d + 5) + plain::JournalPowerText(Signed24(morvell::LoadLe24(d + 12))) + " W");
  return TJournalStep::kGoOn;
}

}  // namespace morvell::formatters
