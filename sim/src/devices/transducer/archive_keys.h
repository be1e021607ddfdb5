// Seed keys of an archive, archive<kind>_<field>, shared by every device
// that keeps archives: the key split, bounded numbers and the fields all of
// them take alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devices/transducer/archives.h"

namespace morvell::sim::transducer {

// "archive9_fill" -> kind 9, field "fill"; false for any other key.
bool splitArchiveKey(std::string_view key, unsigned& kind, std::string_view& field);
// A whole number up to `max`.
std::optional<uint16_t> boundedNumber(std::string_view value, uint64_t max);
// The seed text of a clear method: forbidden, password or full.
std::string clearMethodName(uint8_t method);
// The fields every archive takes: records, wrapped, count, clear_method (or
// its older key level, which reads the same).
// Nothing when `field` is none of them; otherwise whether `value` was taken,
// with `error` (naming the key `name`) when it was not.
std::optional<bool> configureArchiveField(Archive& archive, std::string_view field, std::string_view value,
                                          const std::string& name, std::string& error);

}  // namespace morvell::sim::transducer
