/*
 * Parses the seed keys that archives share. It splits archive<kind>_<field> names, reads bounded
 * numbers, and applies the records, wrapped, count and clear method fields straight to an Archive.
 * Callers split the key first, then try configureArchiveField, and handle their own fields when it
 * returns nothing.
 */
#include "devices/transducer/archive_keys.h"

#include <charconv>
#include <string>

#include "devices/transducer/hex_text.h"
#include "line/values.h"

namespace morvell::sim::transducer {

namespace {

constexpr std::string_view kClearMethodNames[] = {"forbidden", "password", "full"};

}  // namespace

std::string clearMethodName(uint8_t method) {
  // Methods up to kClearAlways index the name table; a larger value is written as its number.
  return method <= Archive::kClearAlways ? std::string(kClearMethodNames[method]) : std::to_string(method);
}

bool splitArchiveKey(std::string_view key, unsigned& kind, std::string_view& field) {
  constexpr std::string_view kPrefix = "archive";
  if (key.substr(0, kPrefix.size()) != kPrefix) return false;
  key.remove_prefix(kPrefix.size());
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), kind);
  // This needs at least one digit, something after them, and an underscore straight after.
  // "archive12_count" gives kind 12 and field "count", while "archive12" and "archive_count" fail.
  if (ec != std::errc() || end == key.data() || end == key.data() + key.size() || *end != '_') return false;
  field = key.substr(static_cast<size_t>(end - key.data()) + 1);
  return true;
}

std::optional<uint16_t> boundedNumber(std::string_view value, uint64_t max) {
  auto v = parseUnsigned(value);
  if (!v || *v > max) return std::nullopt;
  // The result narrows to 16 bits, so max stays meaningful only up to 0xFFFF.
  return static_cast<uint16_t>(*v);
}

std::optional<bool> configureArchiveField(Archive& a, std::string_view field, std::string_view value,
                                          const std::string& name, std::string& error) {
  if (field == "records") {
    auto b = hexBytes(value);
    // The hex must hold whole records of the archive's size; an archive with record size 0 refuses
    // any records.
    if (!b || a.recordSize() == 0 || b->size() % a.recordSize())
      return error = name + " takes hex bytes, whole records of " + std::to_string(a.recordSize()), false;
    if (b->size() / a.recordSize() > a.capacity())
      return error = name + " takes at most " + std::to_string(a.capacity()) + " records (the capacity)", false;
    // The archive is emptied first so the seed replaces the records already held; records are
    // appended in text order.
    a.empty();
    for (size_t at = 0; at < b->size(); at += a.recordSize()) a.append(b->data() + at);
    return true;
  }
  if (field == "wrapped") {
    auto v = parseSwitch(value);
    if (!v) return error = name + " takes on or off", false;
    a.setWrapped(*v);
    return true;
  }
  if (field == "count") {
    auto v = boundedNumber(value, 0x7FFF);
    // setWritten decides whether the count fits the archive, and a refusal reports the same error
    // as a bad number.
    if (!v || !a.setWritten(*v)) return error = name + " takes a count below the capacity", false;
    return true;
  }
  // The clear method by name or number; "level" is its older key.
  if (field == "clear_method" || field == "level") {
    // Names are tried first, then a number from 0 to kClearAlways.
    for (uint8_t m = 0; m <= Archive::kClearAlways; ++m)
      if (value == kClearMethodNames[m]) return a.setClearMethod(m), true;
    const auto number = boundedNumber(value, Archive::kClearAlways);
    if (number && a.setClearMethod(static_cast<uint8_t>(*number))) return true;
    return error = name + " takes forbidden, password or full (0, 1 or 2)", false;
  }
  return std::nullopt;
}

}  // namespace morvell::sim::transducer
