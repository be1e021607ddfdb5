/*
 * Decides whether a schedule may be written, and reports the first fault as a message.
 * CheckTariffSchedule checks zones first, then schemes against the zone count, then seasons
 * against the scheme count, then exceptional days. It stops at the first fault, so a zone fault
 * hides every later fault. CheckTariffCapacity compares each journal's record count with the
 * capacity taken from the device's layout.
 */
#include "tariffschedulecheck.h"

#include "plaintext.h"
#include "tariffschedtexts.h"

namespace morvell {
namespace {

using namespace tarifftexts;

// 1439 minutes: 23:59, the last minute of a day.
constexpr int kDayEnd = 23 * 60 + 59;

// Joins the fault text, the record label and the 0-based index. For example, index 1 is added as
// "1".
std::string Fault(const char* text, const char* label, size_t index) {
  return std::string(text) + label + std::to_string(index);
}

// kEmptyField (-1) marks a field the parser found empty.
bool AnyEmpty(std::initializer_list<int64_t> fields) {
  for (int64_t f : fields)
    if (f == kEmptyField) return true;
  return false;
}

// For each zone, the checks run in this order: empty fields, hour and minute range, time order,
// tariff above 12, tariff 0, and whether the last zone ends at 23:59. Only a strictly earlier time
// is refused, so two zones at 07:00 pass. After a zone at 23:59 the previous time resets to 0,
// which lets the next day start again from early morning.
std::optional<std::string> CheckZones(const std::vector<TTariffZone>& zones) {
  if (zones.empty()) return kNoZone;
  int previous = 0;
  for (size_t n = 0; n < zones.size(); ++n) {
    const TTariffZone& z = zones[n];
    if (AnyEmpty({z.hour, z.minute, z.tariff, z.limit})) return Fault(kIncomplete, kLabelZone, n);
    if (z.hour > 23 || z.minute > 59) return Fault(kZoneTimeRange, kLabelZone, n);
    const int time = z.hour * 60 + z.minute;
    if (time < previous) return Fault(kZoneBeforePrevious, kLabelZone, n);
    if (z.tariff > kHighestTariff)
      return std::string(kTariffAbove) + std::to_string(kHighestTariff) + kTariffAboveLabel + std::to_string(n);
    if (z.tariff == 0) return Fault(kTariffZero, kLabelZone, n);
    if (n + 1 == zones.size() && time != kDayEnd) return Fault(kZoneNotInDay, kLabelZone, n);
    previous = time == kDayEnd ? 0 : time;
  }
  for (const TTariffZone& z : zones)
    if (z.hour * 60 + z.minute == kDayEnd) return std::nullopt;
  return kZonesNoDay;
}

// Each first-zone index must be below the zone count. For example, with two zones, index 02 is
// refused.
std::optional<std::string> CheckSchemes(const std::vector<TTariffScheme>& schemes, size_t zoneCount) {
  if (schemes.empty()) return kNoScheme;
  for (size_t n = 0; n < schemes.size(); ++n) {
    const auto& f = schemes[n].firstZone;
    if (AnyEmpty({f[0], f[1], f[2]})) return Fault(kIncomplete, kLabelScheme, n);
    for (int first : f)
      if (static_cast<size_t>(first) >= zoneCount) return Fault(kSchemeOutOfZones, kLabelScheme, n);
  }
  return std::nullopt;
}

// Each season's date is turned into one number, month * 32 + day, so that dates can be compared.
// For example, 1 April gives 129 and 31 December gives 415. Equal dates pass, and the last season
// must end on 31 December.
std::optional<std::string> CheckSeasons(const std::vector<TTariffSeason>& seasons, size_t schemeCount) {
  if (seasons.empty()) return kNoSeasons;
  int previous = 0;  // month * 32 + day
  for (size_t n = 0; n < seasons.size(); ++n) {
    const TTariffSeason& s = seasons[n];
    if (AnyEmpty({s.day, s.month, s.scheme})) return Fault(kIncomplete, kLabelSeason, n);
    if (s.day == 0 || s.month == 0) return Fault(kSeasonZero, kLabelSeason, n);
    if (s.day > 31 || s.month > 12) return Fault(kSeasonRange, kLabelSeason, n);
    const int date = s.month * 32 + s.day;
    if (date < previous) return Fault(kSeasonBeforePrevious, kLabelSeason, n);
    if (static_cast<size_t>(s.scheme) >= schemeCount) return Fault(kSeasonOutOfSchemes, kLabelSeason, n);
    if (n + 1 == seasons.size() && !(s.day == 31 && s.month == 12)) return Fault(kSeasonNotInYear, kLabelSeason, n);
    previous = date;
  }
  for (const TTariffSeason& s : seasons)
    if (s.day == 31 && s.month == 12) return std::nullopt;
  return kSeasonsNoYear;
}

// Only empty fields are refused, so day 45 of month 13 passes.
std::optional<std::string> CheckDays(const std::vector<TExceptionalDay>& days) {
  for (size_t n = 0; n < days.size(); ++n) {
    const TExceptionalDay& d = days[n];
    if (AnyEmpty({d.day, d.month, d.year, d.dayType})) return Fault(kIncomplete, kLabelDay, n);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckTariffSchedule(const TTariffSchedule& s) {
  if (auto fault = CheckZones(s.zones)) return fault;
  if (auto fault = CheckSchemes(s.schemes, s.zones.size())) return fault;
  if (auto fault = CheckSeasons(s.seasons, s.schemes.size())) return fault;
  return CheckDays(s.days);
}

// The counts are listed in journal enum order (days, seasons, schemes, zones) to match the
// layout's indices. A default layout has every capacity at 0, so any journal that is not empty is
// refused.
std::optional<std::string> CheckTariffCapacity(const TTariffSchedule& s, const TTariffLayout& layout) {
  const size_t counts[IO_TARIFF_KINDS] = {s.days.size(), s.seasons.size(), s.schemes.size(), s.zones.size()};
  for (int i = IO_TARIFF_KINDS - 1; i >= 0; --i)  // zones first, as the check goes
    if (counts[i] > static_cast<size_t>(layout.capacity[i]))
      return std::string(kOverCapacity) + plain::JournalName(kTariffJournalCodes[i]);
  return std::nullopt;
}

}  // namespace morvell
