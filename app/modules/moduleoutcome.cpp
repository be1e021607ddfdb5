#include "modules/moduleoutcome.h"

#include "core/messageservice.h"

#include <cmath>

namespace morvell {

void ShowOutcome(const TModuleOutcome& outcome) {
  for (const TModuleMessage& m : outcome.messages) {
    switch (m.kind) {
      case TModuleMessageKind::Error: Messages().ShowError(m.text); break;
      case TModuleMessageKind::Information: Messages().ShowInfo(m.text); break;
      case TModuleMessageKind::Exception: Messages().ShowException(m.text); break;
      case TModuleMessageKind::Box:
        Messages().SystemBox(m.caption, m.text, TBoxButtons::Ok, TBoxIcon::None);
        break;
    }
  }
}

long long TruncatedField(double value, long long low, long long high) {
  if (std::isnan(value) || value <= static_cast<double>(low)) return low;
  if (value >= static_cast<double>(high)) return high;
  return static_cast<long long>(std::trunc(value));
}

}  // namespace morvell
