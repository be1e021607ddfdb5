// Seed keys of the transducer's archives: archive<kind>_<field> and tariff_zones.
#include <charconv>
#include <string>

#include "devices/transducer/hex_text.h"
#include "devices/transducer/transducer.h"
#include "line/values.h"

namespace morvell::sim::transducer {
namespace {

constexpr std::string_view kPrefix = "archive";

// "archive9_fill" -> kind 9, field "fill".
bool splitKey(std::string_view key, unsigned& kind, std::string_view& field) {
  if (key.substr(0, kPrefix.size()) != kPrefix) return false;
  key.remove_prefix(kPrefix.size());
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), kind);
  if (ec != std::errc() || end == key.data() || end == key.data() + key.size() || *end != '_') return false;
  field = key.substr(static_cast<size_t>(end - key.data()) + 1);
  return true;
}

std::optional<uint16_t> number(std::string_view value, uint64_t max) {
  auto v = parseUnsigned(value);
  if (!v || *v > max) return std::nullopt;
  return static_cast<uint16_t>(*v);
}

}  // namespace

std::optional<bool> Transducer::configureArchive(std::string_view key, std::string_view value, std::string& error) {
  const std::string name(key);
  if (key == "tariff_zones") {
    // Twelve signed words, January first, separated by commas.
    std::array<int16_t, 12> zones{};
    size_t month = 0;
    for (std::string_view rest = value; !rest.empty() || month == 0;) {
      const size_t comma = rest.find(',');
      auto v = parseSigned(rest.substr(0, comma));
      if (!v || *v < -32768 || *v > 32767 || month == zones.size()) break;
      zones[month++] = static_cast<int16_t>(*v);
      if (comma == std::string_view::npos)
        rest = {};
      else
        rest.remove_prefix(comma + 1);
    }
    if (month != zones.size()) return error = "tariff_zones takes twelve numbers -32768..32767", false;
    archives_.tariffZones() = zones;
    return true;
  }

  unsigned kind = 0;
  std::string_view field;
  if (!splitKey(key, kind, field)) return std::nullopt;
  Archive* a = kind <= 0xFF ? archives_.find(static_cast<uint8_t>(kind)) : nullptr;
  if (!a) return error = name + ": the device keeps no archive of that kind", false;
  const DeviceTime now = clock_.timeAt(DeviceClock::Clock::now());

  if (field == "shape") {
    // record size, capacity
    const size_t comma = value.find(',');
    auto size = number(value.substr(0, comma), 0xFF);
    auto capacity = comma == std::string_view::npos ? std::nullopt : parseUnsigned(value.substr(comma + 1));
    if (!size || !capacity || *capacity > kMaxArchiveSlots)
      return error = name + " takes a record size and a capacity up to 65536, e.g. 16,300", false;
    archives_.reshape(static_cast<uint8_t>(kind), static_cast<uint8_t>(*size), static_cast<uint32_t>(*capacity), now);
    return true;
  }
  if (field == "records") {
    auto b = hexBytes(value);
    if (!b || a->recordSize() == 0 || b->size() % a->recordSize())
      return error = name + " takes hex bytes, whole records of " + std::to_string(a->recordSize()), false;
    a->empty();
    for (size_t at = 0; at < b->size(); at += a->recordSize()) a->append(b->data() + at);
    return true;
  }
  if (field == "fill") {
    auto n = number(value, 0xFFFF);
    if (!n) return error = name + " takes a number of records", false;
    a->empty();
    archives_.fill(static_cast<uint8_t>(kind), *n, clock_.now(DeviceClock::Clock::now()));
    return true;
  }
  if (field == "wrapped") {
    auto v = parseSwitch(value);
    if (!v) return error = name + " takes on or off", false;
    a->setWrapped(*v);
    return true;
  }
  if (field == "count") {
    auto v = number(value, 0x7FFF);
    if (!v || !a->setWritten(*v)) return error = name + " takes a count below the capacity", false;
    return true;
  }
  if (field == "level") {
    auto v = number(value, 0xFF);
    if (!v) return error = name + " takes a number up to 255", false;
    a->setClearLevel(static_cast<uint8_t>(*v));
    return true;
  }
  if (field == "clear_method") {
    static constexpr std::string_view kMethods[] = {"forbidden", "password", "full"};
    for (uint8_t m = 0; m < 3; ++m)
      if (value == kMethods[m]) return a->setClearMethod(m), true;
    if (value == "off") return a->setClearMethod(std::nullopt), true;
    return error = name + " takes forbidden, password, full or off", false;
  }
  if (field == "clear_keeps") {
    auto v = number(value, 0xFFFF);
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
    if (value == "off") {
      a->setAnnounced(std::nullopt);
      return true;
    }
    auto v = number(value, 0xFFFF);
    if (!v) return error = name + " takes a record count or off", false;
    a->setAnnounced(*v);
    return true;
  }
  return error = "unknown option '" + name + "' for transducer", false;
}

}  // namespace morvell::sim::transducer
