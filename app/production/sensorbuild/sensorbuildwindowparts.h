// What the adjustment window's files share: the indicator lamps' looks and
// the question for a device address.
#pragma once

#include <optional>

namespace morvell::sensorbuild {

constexpr int kPassed = 5, kFailed = 6, kNotDone = 7;

// The address typed into the address dialog, 0..FE, or nothing.
std::optional<int> AskBuildAddress(const char* caption, int offered);

}  // namespace morvell::sensorbuild
