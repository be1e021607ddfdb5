// The schedule as the tariff window's tree shows it: a node per season with
// its scheme and the zones of its three day types, the exceptional days and
// the tariffs in use; and the tree as text (one line per node, indented by
// a tab per level).
#pragma once

#include <string>
#include <vector>

#include "tariffschedule.h"

namespace morvell {

struct TTreeNode {
  std::string text;
  std::vector<TTreeNode> children;
};

// The days the zones make: each day's zones by index, a day ending with the
// zone at 23:59 (the last day also at the end of the list).
std::vector<std::vector<size_t>> TariffDays(const std::vector<TTariffZone>& zones);

std::vector<TTreeNode> BuildTariffTree(const TTariffSchedule& schedule);

// The day-type name of an exceptional day.
std::string DayTypeName(int dayType);

// One line per node, depth-first, the depth given by leading tabs; each
// line ends with "\n".
std::string TreeText(const std::vector<TTreeNode>& nodes);

}  // namespace morvell
