#pragma once
// One row of a device kind's command table: what the device makes of a
// command code, so the pre-command check, the write faults, the listings and
// the handling all read the same row. A code may have several forms (rows
// with a `form` test, the first that matches wins).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "line/firmware.h"
#include "line/request.h"

namespace morvell::sim {

// Answer sizes that depend on the request (a data mask, a record count...).
inline constexpr int kAnswerVaries = -1;

// Parameter bytes `first`..`last` as a secret mask (bit i = byte i).
constexpr uint16_t secretBytes(unsigned first, unsigned last) {
  uint16_t mask = 0;
  for (unsigned i = first; i <= last && i < kParamCount; ++i) mask = static_cast<uint16_t>(mask | (1u << i));
  return mask;
}

struct CommandEntry {
  uint8_t code = 0;
  std::string_view name;
  // Which form of the code this row is; null: every request with the code.
  bool (*form)(const Request&, const FirmwareConstants&) = nullptr;
  int answer = 0;         // data bytes answered (0: none; kAnswerVaries)
  uint8_t needs = 0;      // pre-commands (flags of namespace need)
  bool write = false;     // changes the device's state
  uint16_t secret = 0;    // parameter bytes never shown in listings or logs
  std::string_view field; // the state field a write changes (write filter), if any

  bool matches(const Request& r, const FirmwareConstants& fw) const {
    return code == r.command && (!form || form(r, fw));
  }
};

// The first row of `table` for the request; null when the code is unknown.
template <typename Row>
const Row* findCommand(std::span<const Row> table, const Request& r, const FirmwareConstants& fw) {
  for (const auto& row : table)
    if (row.rule.matches(r, fw)) return &row;
  return nullptr;
}

// The parameter block as hex text with the secret bytes shown as "**".
std::string maskedParams(const uint8_t* params, uint16_t secret);

}  // namespace morvell::sim
