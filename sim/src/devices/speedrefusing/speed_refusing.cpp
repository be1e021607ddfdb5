/*
 * Adds one seed key, refuse_speed, on top of the transducer's own keys, and intercepts command 21
 * for that rate. configure parses the rate, handle drops a matching speed command before the base
 * class can apply it, and details reports the refused rate. Everything else passes straight to the
 * base transducer.
 */
#include "devices/speedrefusing/speed_refusing.h"

#include <charconv>

namespace morvell::sim::speedrefusing {

bool SpeedRefusingTransducer::configure(std::string_view key, std::string_view value, std::string& error) {
  if (key == "refuse_speed") {
    uint32_t baud = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), baud);
    // The whole value must be digits, so "57600x" or an empty value is refused.
    if (ec != std::errc() || end != value.data() + value.size()) {
      error = "refuse_speed: a baud rate";
      return false;
    }
    refused_ = baud;
    return true;
  }
  return Transducer::configure(key, value, error);
}

std::optional<Bytes> SpeedRefusingTransducer::handle(const CommandEntry& rule, const Request& r, const DeviceContext& ctx) {
  // Byte 0 is a speed code mapped to baud; only a match with the refused rate is swallowed.
  if (r.command == transducer::cmd::SetLineSpeed && transducer::baudFromSpeedCode(r.u8(0)) == refused_)
    return std::nullopt;  // taken in silence, like every command 21, but the speed stays
  return Transducer::handle(rule, r, ctx);
}

std::string SpeedRefusingTransducer::details() const {
  return Transducer::details() + ", refuses " + std::to_string(refused_) + " baud";
}

std::unique_ptr<Device> makeSpeedRefusingTransducer() { return std::make_unique<SpeedRefusingTransducer>(); }

}  // namespace morvell::sim::speedrefusing
