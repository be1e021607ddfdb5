// A schedule text file as anyone may write it: the parser reads every field
// within its width and its line, the check and the tree take whatever it
// gives, and a schedule the program's check passes is one the library's
// own check accepts, in the records the program builds for the device.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "io4710/tariffs.h"
#include "tariffschedule.h"
#include "tariffschedulecheck.h"
#include "tariffscheduleparser.h"
#include "tarifftree.h"

namespace {

using morvell::fuzzing::check;

bool Field(int64_t value, int64_t highest) { return value == morvell::kEmptyField || (value >= 0 && value <= highest); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace morvell;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TTariffSchedule s = ParseTariffSchedule(text);
  for (const TTariffZone& z : s.zones)
    check(Field(z.hour, 99) && Field(z.minute, 99) && Field(z.tariff, 99) && Field(z.limit, 9999999));
  for (const TTariffScheme& scheme : s.schemes)
    for (int first : scheme.firstZone) check(Field(first, 99));
  for (const TTariffSeason& season : s.seasons)
    check(Field(season.day, 99) && Field(season.month, 99) && Field(season.scheme, 99));
  for (const TExceptionalDay& d : s.days)
    check(Field(d.day, 99) && Field(d.month, 99) && Field(d.year, 255) && Field(d.dayType, 9));

  const bool passes = !CheckTariffSchedule(s);
  (void)TreeText(BuildTariffTree(s));
  if (!passes) return 0;

  TTariffLayout layout;
  layout.capacity = {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF};
  if (CheckTariffCapacity(s, layout)) return 0;
  TTariffRecords records = RecordsOf(s, layout);
  for (int i = 0; i < IO_TARIFF_KINDS; ++i)
    check(records.bytes[i].size() == static_cast<size_t>(records.count[i]) * kTariffRecordBytes[i]);
  const TTariffProgram program = ProgramOver(records, layout);
  check(ipcCheckTariff(&program) == 1);
  return 0;
}
