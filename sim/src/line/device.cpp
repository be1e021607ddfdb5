#include "line/device.h"

#include <cstdio>

#include "line/values.h"

namespace morvell::sim {

std::optional<Bytes> Device::receive(const Request& r, const DeviceContext& ctx, Outcome& outcome) {
  if (pre_.absorb(r, ctx.firmware)) {
    outcome = Outcome::PreCommand;
    return std::nullopt;
  }
  const bool allowed = pre_.satisfies(needs(r, ctx.firmware), passwords_);
  pre_.reset();
  if (!allowed) {
    outcome = Outcome::Refused;
    return std::nullopt;
  }
  if (isWrite(r, ctx.firmware) && faults_.find(FaultKind::IgnoreWrites)) {
    faults_.used(FaultKind::IgnoreWrites);
    outcome = Outcome::WriteIgnored;
    return std::nullopt;
  }
  outcome = Outcome::Handled;
  return handle(r, ctx);
}

bool Device::configure(std::string_view key, std::string_view value, std::string& error) {
  if (key == "address") {
    auto v = parseUnsigned(value);
    if (!v || *v > 0xFFFF) return error = "address takes 0..0xFFFF", false;
    address_ = static_cast<uint16_t>(*v);
    return true;
  }
  if (key == "speed") {
    auto v = parseUnsigned(value);
    if (!v || *v == 0 || *v > 4000000) return error = "speed takes a baud rate", false;
    speed_ = static_cast<uint32_t>(*v);
    return true;
  }
  if (key == "turnaround_ms") {
    auto v = parseReal(value);
    if (!v || *v < 0) return error = "turnaround_ms takes milliseconds", false;
    turnaround_ = std::chrono::microseconds(static_cast<int64_t>(*v * 1000));
    return true;
  }
  if (key == "password0" || key == "password1") {
    auto v = parseUnsigned(value);
    if (!v || *v > 0xFFFFFFFF) return error = std::string(key) + " takes a 32-bit number", false;
    passwords_[key == "password0" ? 0 : 1] = static_cast<uint32_t>(*v);
    return true;
  }
  error = "unknown option '" + std::string(key) + "' for " + std::string(kind());
  return false;
}

std::string Device::describe() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s at 0x%02X, %u baud", std::string(kind()).c_str(), address_, speed_);
  std::string s = buf + details();
  for (const auto& f : faults_.list()) s += ", fault " + describeFault(f);
  return s;
}

}  // namespace morvell::sim
