#pragma once
// Hex byte text of the seed keys: "01 1E 00", "01,1E,00" or "011E00".
#include <optional>
#include <string_view>

#include "line/bytes.h"

namespace morvell::sim::transducer {

std::optional<Bytes> hexBytes(std::string_view text);

}  // namespace morvell::sim::transducer
