// Seed keys of the transducer's archives: archive<kind>_<field> and tariff_zones.
#include <charconv>
#include <string>

#include "devices/transducer/archive_keys.h"
#include "devices/transducer/hex_text.h"
#include "devices/transducer/transducer.h"
#include "line/values.h"

namespace morvell::sim::transducer {
// Returns nothing when the key is neither tariff_zones nor an archive key, so the caller can try
// others. Otherwise it returns true when the value is taken, or false with error set.
std::optional<bool> Transducer::configureArchive(std::string_view key, std::string_view value, std::string& error) {
  const std::string name(key);
  if (key == "tariff_zones") {
    // Twelve signed words, January first, separated by commas.
    std::array<int16_t, 12> zones{};
    size_t month = 0;
    // The loop runs at least once, so an empty value is parsed and fails the twelve-value check.
    for (std::string_view rest = value; !rest.empty() || month == 0;) {
      const size_t comma = rest.find(',');
      auto v = parseSigned(rest.substr(0, comma));
      // A value that fails to parse or falls outside a signed 16-bit word stops the loop.
      if (!v || *v < -32768 || *v > 32767 || month == zones.size()) break;
      zones[month++] = static_cast<int16_t>(*v);
      if (comma == std::string_view::npos)
        rest = {};
      else
        rest.remove_prefix(comma + 1);
    }
    // Zones are stored only when exactly twelve were read; otherwise the old zones stay.
    if (month != zones.size()) return error = "tariff_zones takes twelve numbers -32768..32767", false;
    archives_.tariffZones() = zones;
    return true;
  }

  unsigned kind = 0;
  std::string_view field;
  if (!splitArchiveKey(key, kind, field)) return std::nullopt;
  // Kinds above 0xFF are treated as archives the device does not keep.
  Archive* a = kind <= 0xFF ? archives_.find(static_cast<uint8_t>(kind)) : nullptr;
  if (!a) return error = name + ": the device keeps no archive of that kind", false;
  // The device's current time, used to stamp a reshaped archive.
  const DeviceTime now = clock_.timeAt(DeviceClock::Clock::now());

  // The shared fields are tried first; the fields below belong to the transducer alone.
  if (auto taken = configureArchiveField(*a, field, value, name, error)) return *taken;
  if (field == "shape") {
    // record size, capacity
    const size_t comma = value.find(',');
    // For example, "16,300" gives record size 16 and capacity 300. The size must be 1 to 0xFF and
    // the capacity 1 to kMaxArchiveSlots.
    auto size = boundedNumber(value.substr(0, comma), 0xFF);
    auto capacity = comma == std::string_view::npos ? std::nullopt : parseUnsigned(value.substr(comma + 1));
    if (!size || *size == 0 || !capacity || *capacity == 0 || *capacity > kMaxArchiveSlots)
      return error = name + " takes a record size and a capacity up to 65536, e.g. 16,300", false;
    archives_.reshape(static_cast<uint8_t>(kind), static_cast<uint8_t>(*size), static_cast<uint32_t>(*capacity), now);
    return true;
  }
  if (field == "fill") {
    auto n = boundedNumber(value, 0xFFFF);
    if (!n) return error = name + " takes a number of records", false;
    // The archive is emptied before filling, and the 50 Hz frequency word is set first so
    // generated records carry it.
    a->empty();
    archives_.setFrequencyWord(traits().frequencyWord(50.0));
    archives_.fill(static_cast<uint8_t>(kind), *n, clock_.now(DeviceClock::Clock::now()));
    return true;
  }
  if (field == "clear_keeps") {
    auto v = boundedNumber(value, 0xFFFF);
    if (!v) return error = name + " takes a number of records", false;
    a->setClearKeeps(*v);
    return true;
  }
  if (field == "erased") {
    auto v = parseSwitch(value);
    if (!v) return error = name + " takes on or off", false;
    a->setErased(*v);
    return true;
  }
  if (field == "announce") {
    // "off" drops the announced count; a number from 0 to 0xFFFF sets it.
    if (value == "off") {
      a->setAnnounced(std::nullopt);
      return true;
    }
    auto v = boundedNumber(value, 0xFFFF);
    if (!v) return error = name + " takes a record count or off", false;
    a->setAnnounced(*v);
    return true;
  }
  // The key names an archive, but neither the shared nor the transducer's own fields match.
  return error = "unknown option '" + name + "' for transducer", false;
}

}  // namespace morvell::sim::transducer
