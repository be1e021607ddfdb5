#pragma once
// Reading the values of seed options and control commands.
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvell::sim {

// Decimal or 0x-prefixed hexadecimal.
std::optional<uint64_t> parseUnsigned(std::string_view text);
std::optional<int64_t> parseSigned(std::string_view text);
std::optional<double> parseReal(std::string_view text);
// on/off, yes/no, true/false, 1/0.
std::optional<bool> parseSwitch(std::string_view text);

}  // namespace morvell::sim
