// The energy journals: per day (0x09), month (0x0A), year (0x0B) and the
// yearly sum (0x0C). Variant 0x18 and variant 0x17 from version 10 keep one
// record for all tariffs (3 + 16 bytes per tariff, the tariff count asked of
// the device); the other transducers one 20-byte record per tariff.
#include "formatters.h"
#include "journaltexts.h"
#include "core/littleendian.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell {

bool KeepsAllTariffs(const TJournalContext& c) { return c.variant == 0x18 || (c.variant == 0x17 && c.version > 9); }

namespace formatters {

namespace {

using namespace recordcheck;
using plain::FormatC;

enum class TPeriod { kDay, kMonth, kYear };

constexpr size_t kDateBytes = 3;
constexpr size_t kTariffBytes = 16;
constexpr size_t kSingleTariffSize = 20;
constexpr int32_t kTariffLimit = 13;

std::string DateText(const uint8_t* d, TPeriod period) {
  const int year = 2000 + d[0];
  switch (period) {
    case TPeriod::kDay:
      return FormatC(journaltexts::kDayDateFormat, d[2], plain::MonthNameGenitive(d[1]).c_str(), year);
    case TPeriod::kMonth:
      return FormatC(journaltexts::kMonthDateFormat, plain::MonthName(d[1]).c_str(), year);
    case TPeriod::kYear:
      break;
  }
  return FormatC(journaltexts::kYearDateFormat, year);
}

// Consumed active, returned active, inductive and capacitive reactive energy.
std::string ValuesText(const uint8_t* v) {
  return FormatC("%-10.1f;%-10.1f;%-10.1f;%-10.1f", morvell::LoadLe32(v) * 0.1, morvell::LoadLe32(v + 4) * 0.1,
                 morvell::LoadLe32(v + 8) * 0.1, morvell::LoadLe32(v + 12) * 0.1);
}

TJournalStep Energy(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out, TPeriod period) {
  if (!HasData(r, out)) return TJournalStep::kStop;
  const std::string number = RecordNumberText(r.index);
  if (!KeepsAllTariffs(c)) {
    if (!HasSize(r, kSingleTariffSize, out)) return TJournalStep::kStop;
    out.lines.push_back(number + FormatC(" %.2d;", r.data[3]) + DateText(r.data, period) + ValuesText(r.data + 4));
    return TJournalStep::kGoOn;
  }
  const int32_t tariffs = c.tariffCount ? c.tariffCount() : 0;
  if (tariffs <= 0) return Box(out, journaltexts::kTariffCountUnread);
  if (tariffs >= kTariffLimit) return Box(out, journaltexts::kTariffCountTooLarge);
  if (!HasSize(r, kDateBytes + kTariffBytes * static_cast<size_t>(tariffs), out)) return TJournalStep::kStop;
  const std::string date = DateText(r.data, period);
  for (int32_t t = 1; t <= tariffs; ++t) {
    const uint8_t* values = r.data + kDateBytes + kTariffBytes * static_cast<size_t>(t - 1);
    out.lines.push_back(number + FormatC(" %.2d;", t) + date + ValuesText(values));
  }
  return TJournalStep::kGoOn;
}

}  // namespace

TJournalStep EnergyDay(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out) {
  return Energy(r, c, out, TPeriod::kDay);
}
TJournalStep EnergyMonth(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out) {
  return Energy(r, c, out, TPeriod::kMonth);
}
TJournalStep EnergyYear(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out) {
  return Energy(r, c, out, TPeriod::kYear);
}

}  // namespace formatters
}  // namespace morvell
