/*
 * Builds the tariff window's tree from a schedule. TariffDays first splits the zone list into
 * days, each ending at a 23:59 zone. Each season then gets a node with its scheme and the three
 * day types. Each day type holds the zones of the day whose first index equals the scheme's entry
 * for that type. After the seasons come the exceptional days with their dates and weekdays, then
 * the distinct tariffs in ascending order. TreeText turns any tree into tab-indented lines.
 */
#include "tarifftree.h"

#include <set>

#include "plaintext.h"
#include "tariffschedtexts.h"

namespace morvell {
namespace {

using namespace tarifftexts;

constexpr int kDayEnd = 23 * 60 + 59;
constexpr size_t kZonesShown = 99;  // zones shown of one day

// Day of the week (0 Sunday) of a date of the proleptic Gregorian calendar.
int DayOfWeek(int year, int month, int day) {
  if (month < 1 || month > 12) return 0;
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  return ((year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7 + 7) % 7;
}

std::string ZoneText(const TTariffZone& z, int start) {
  // A zone ending at 23:59 is shown as 24:00, and one ending at 07:00 is shown ending at 07:01,
  // which is where the next zone starts. The limit is stored in 0.1 W, so 500 is shown as 50.0.
  const int end = z.hour * 60 + z.minute + 1;  // the end minute is the zone's own
  return plain::FormatC(kZoneNode, z.tariff, start / 60, start % 60, end / 60, end % 60,
                        static_cast<double>(z.limit) * 0.1);
}

// The zones of the day whose first zone is `first`; none when no day starts there.
std::vector<TTreeNode> DayZones(const TTariffSchedule& s, const std::vector<std::vector<size_t>>& days, int first) {
  std::vector<TTreeNode> out;
  for (const auto& day : days) {
    // Matches only a day's first zone. A scheme entry that points into the middle of a day shows
    // no zones. Days are never empty, so front() is safe to call.
    if (static_cast<int>(day.front()) != first) continue;
    int start = 0;
    for (size_t k = 0; k < day.size() && k < kZonesShown; ++k) {
      const TTariffZone& z = s.zones[day[k]];
      out.push_back({ZoneText(z, start), {}});
      start = z.hour * 60 + z.minute + 1;
    }
    break;
  }
  return out;
}

std::string DayText(const TExceptionalDay& d) {
  TSystemTime t{};
  // The stored year byte counts from 2000.
  t.wYear = static_cast<uint16_t>(2000 + d.year);
  t.wMonth = static_cast<uint16_t>(d.month);
  t.wDay = static_cast<uint16_t>(d.day);
  t.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(t.wYear, d.month, d.day));
  return plain::FormatC(kExceptionalDayNode, plain::LongDate(t).c_str(), DayTypeName(d.dayType).c_str());
}

void AppendText(std::string& out, const TTreeNode& node, int depth) {
  out.append(static_cast<size_t>(depth), '\t');
  out += node.text;
  out += '\n';
  for (const TTreeNode& child : node.children) AppendText(out, child, depth + 1);
}

}  // namespace

std::vector<std::vector<size_t>> TariffDays(const std::vector<TTariffZone>& zones) {
  std::vector<std::vector<size_t>> days;
  bool startNew = true;
  for (size_t i = 0; i < zones.size(); ++i) {
    // Example: zones ending at 07:00, 23:59 and 23:59 give the days {0, 1} and {2}. Trailing zones
    // that do not reach 23:59 still form a last day.
    if (startNew) days.emplace_back();
    days.back().push_back(i);
    startNew = zones[i].hour * 60 + zones[i].minute == kDayEnd;
  }
  return days;
}

std::string DayTypeName(int dayType) {
  switch (dayType) {
    case 0: return kDayWorking;
    case 1: return kDaySaturday;
    case 2: return kDaySunday;
    default: return kDayUnknown;
  }
}

std::vector<TTreeNode> BuildTariffTree(const TTariffSchedule& s) {
  std::vector<TTreeNode> tree;
  const auto days = TariffDays(s.zones);
  for (size_t n = 0; n < s.seasons.size(); ++n) {
    const TTariffSeason& season = s.seasons[n];
    TTreeNode node{plain::FormatC(kSeasonNode, static_cast<int>(n + 1), season.day,
                                  plain::MonthNameGenitive(season.month).c_str()),
                   {}};
    node.children.push_back({plain::FormatC(kSchemeNode, season.scheme + 1), {}});
    // A season whose scheme index is out of range still gets its three day nodes, but with no
    // zones.
    const bool known = season.scheme >= 0 && static_cast<size_t>(season.scheme) < s.schemes.size();
    const char* dayNodes[3] = {kWorkingDayNode, kSaturdayNode, kSundayNode};
    for (int k = 0; k < 3; ++k) {
      TTreeNode day{dayNodes[k], {}};
      if (known) day.children = DayZones(s, days, s.schemes[static_cast<size_t>(season.scheme)].firstZone[k]);
      node.children.push_back(std::move(day));
    }
    tree.push_back(std::move(node));
  }
  if (!s.days.empty()) {
    TTreeNode node{kExceptionalDaysNode, {}};
    for (const TExceptionalDay& d : s.days) node.children.push_back({DayText(d), {}});
    tree.push_back(std::move(node));
  }
  if (!s.zones.empty()) {
    // The set sorts and removes duplicates, so tariffs 2, 1, 2 are listed as "1, 2".
    std::set<int> tariffs;
    for (const TTariffZone& z : s.zones) tariffs.insert(z.tariff);
    std::string list;
    for (int t : tariffs) list += (list.empty() ? "" : kTariffListSeparator) + std::to_string(t);
    tree.push_back({kActiveTariffsNode, {{list, {}}}});
  }
  return tree;
}

std::string TreeText(const std::vector<TTreeNode>& nodes) {
  std::string out;
  for (const TTreeNode& node : nodes) AppendText(out, node, 0);
  return out;
}

}  // namespace morvell
