/*
 * Implements the part of a device that every kind shares: the three pre-commands common to all
 * kinds, option parsing, and the seed and listing text. receive passes a request to the
 * pre-command state first, then looks it up in the kind's own table through command(). It checks
 * the pre-commands the row needs, applies the ignore-writes and alter-write faults, and lets the
 * kind's handle() build the answer. commandOf, secretOf and rows put the shared pre-command rows
 * ahead of the kind's own rows, so lookups, secret masks and listings all see one table.
 */
#include "line/device.h"

#include <algorithm>
#include <cstdio>

#include "line/values.h"

namespace morvell::sim {
namespace {

// The pre-commands every device takes before its own table is asked.
const CommandEntry kPreCommands[] = {
    {kCmdWriteEnable, "write enable", nullptr, 0, 0, false, secretBytes(0, 0), {}},
    {kCmdPresentPassword, "present password", nullptr, 0, 0, false, secretBytes(0, 3), {}},
    {kCmdFactoryUnlock, "factory unlock", nullptr, 0, 0, false, secretBytes(0, 3), {}},
};

}  // namespace

// The pre-command rows have no form test, so any request carrying one of their codes returns the
// shared row, even if the kind's own table has a row for that code.
const CommandEntry* Device::commandOf(const Request& r, const FirmwareConstants& fw) const {
  for (const auto& row : kPreCommands)
    if (row.matches(r, fw)) return &row;
  return command(r, fw);
}

// A row from either table wins. The unanswered row is asked only when neither table knows the
// request. A code that no row knows gets mask 0, so all of its parameter bytes show.
uint16_t Device::secretOf(const Request& r, const FirmwareConstants& fw) const {
  if (const CommandEntry* rule = commandOf(r, fw)) return rule->secret;
  if (const CommandEntry* rule = unanswered(r, fw)) return rule->secret;
  return 0;
}

// Pre-command rows come first, then the kind's own rows in the order ownRows gives them.
std::vector<const CommandEntry*> Device::rows() const {
  std::vector<const CommandEntry*> all;
  for (const auto& row : kPreCommands) all.push_back(&row);
  for (const CommandEntry* row : ownRows()) all.push_back(row);
  return all;
}

std::optional<Bytes> Device::receive(const Request& r, const DeviceContext& ctx, Outcome& outcome) {
  // An absorbed pre-command gets no answer and never reaches the kind's table. The state keeps it
  // so it can count for the requests that follow.
  if (pre_.absorb(r, ctx.firmware)) {
    outcome = Outcome::PreCommand;
    return std::nullopt;
  }
  const CommandEntry* rule = command(r, ctx.firmware);
  // This is computed before the reset below, because satisfies reads the pre-commands gathered so
  // far and checks them against the device's passwords.
  const bool allowed = rule && pre_.satisfies(needs(*rule, r, ctx.firmware), passwords_);
  // The state is reset for every request that gets here, whether it is known, refused or handled.
  // So gathered pre-commands count only for the next request that is not itself a pre-command.
  pre_.reset();
  if (!rule) {
    outcome = Outcome::Unknown;  // commands this kind does not know go unanswered
    return std::nullopt;
  }
  if (!allowed) {
    outcome = Outcome::Refused;
    return std::nullopt;
  }
  // Kinds may override isWrite by firmware version, so the row's write flag alone is not used
  // here.
  const bool write = isWrite(*rule, r);
  // An ignore-writes occurrence is used up only on writes. Because handle() is skipped, the
  // device's state stays as it was.
  if (write && faults_.take(FaultKind::IgnoreWrites, r.command)) {
    outcome = Outcome::WriteIgnored;
    return std::nullopt;
  }
  outcome = Outcome::Handled;
  std::optional<Bytes> answer = handle(*rule, r, ctx);
  // The write filter runs after handle(), so it overwrites the value handle() has just stored.
  if (write) alterWritten(*rule, r.command);
  // A size that differs from the table only prints a warning. The answer is still returned
  // unchanged. Rows marked kAnswerVaries are never checked.
  if (answer && rule->answer != kAnswerVaries && answer->size() != static_cast<size_t>(rule->answer))
    std::fprintf(stderr, "morvell-sim: %s at 0x%02X answered command %u with %zu bytes, its table says %d\n",
                 std::string(kind()).c_str(), address_, r.command, answer->size(), rule->answer);
  return answer;
}

// The write filter: the device keeps another value than the one written.
void Device::alterWritten(const CommandEntry& rule, uint8_t command) {
  // Rows that name no field are skipped without consuming any alter-write occurrence.
  if (rule.field.empty()) return;
  // The filter only counts faults that name this row's field, so faults aimed at other fields keep
  // their after and times counts.
  const auto f = faults_.take(FaultKind::AlterWrite, command,
                              [&](const FaultPlan& fault) { return fault.field == rule.field; });
  if (!f) return;
  std::span<uint8_t> bytes = field(rule.field);
  // An offset past the field's end still uses up the occurrence, but nothing changes.
  if (f->at >= bytes.size()) return;
  if (f->garbageGiven) {
    // The given bytes are copied from at and cut off at the field's end. For example, a 4-byte
    // field with at=2 and five given bytes takes only the first two, into bytes 2 and 3.
    std::copy_n(f->garbage.begin(), std::min(f->garbage.size(), bytes.size() - f->at), bytes.begin() + f->at);
  } else {
    // Without bytes=, the byte at the offset is raised by one, so 0xFF wraps to 0x00.
    bytes[f->at] = static_cast<uint8_t>(bytes[f->at] + 1);
  }
}

// An accepted value replaces the setting. A rejected value sets error, returns false and leaves
// the setting as it was. Unknown keys fail with a message that names the kind.
bool Device::configure(std::string_view key, std::string_view value, std::string& error) {
  if (key == "address") {
    auto v = parseUnsigned(value);
    // The comma expression sets error and then returns false.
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
  if (key == "turnaround_ms" || key == "busy_ms") {
    auto v = parseReal(value);
    // The value is a real number of milliseconds, at most one hour (3.6e6). It is stored in whole
    // microseconds, so 2.5 becomes 2500 µs and anything below a microsecond is dropped.
    if (!v || *v < 0 || *v > 3.6e6) return error = std::string(key) + " takes milliseconds", false;
    (key == "busy_ms" ? busy_ : turnaround_) = std::chrono::microseconds(static_cast<int64_t>(*v * 1000));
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

// Address and speed are always written. Turnaround, busy time and passwords are written only when
// they are non-zero, which matches their defaults.
std::vector<std::pair<std::string, std::string>> Device::seedEntries() const {
  auto ms = [](std::chrono::microseconds t) {
    char b[32];
    // Microseconds go back to milliseconds in %g form, so 1500 µs prints as "1.5".
    std::snprintf(b, sizeof b, "%g", static_cast<double>(t.count()) / 1000.0);
    return std::string(b);
  };
  char address[16];
  // At least two hex digits are printed: 5 prints as 0x05, 0x123 as 0x123.
  std::snprintf(address, sizeof address, "0x%02X", address_);
  std::vector<std::pair<std::string, std::string>> out = {{"address", address}, {"speed", std::to_string(speed_)}};
  if (turnaround_.count()) out.emplace_back("turnaround_ms", ms(turnaround_));
  if (busy_.count()) out.emplace_back("busy_ms", ms(busy_));
  for (int k = 0; k < 2; ++k)
    if (passwords_[static_cast<size_t>(k)]) out.emplace_back("password" + std::to_string(k), std::to_string(passwords_[static_cast<size_t>(k)]));
  return out;
}

std::vector<std::string> Device::show() const { return {describe()}; }

// Produces text such as "<kind> at 0x05, 9600 baud", then the kind's details(), then one ", fault
// ..." for each set fault in list order.
std::string Device::describe() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s at 0x%02X, %u baud", std::string(kind()).c_str(), address_, speed_);
  std::string s = buf + details();
  for (const auto& f : faults_.list()) s += ", fault " + describeFault(f);
  return s;
}

}  // namespace morvell::sim
