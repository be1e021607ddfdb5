#pragma once
// A device on a simulated line. The line hands it each request addressed to
// it (or broadcast) that arrives at its speed; the device keeps its
// pre-command state, applies its faults and answers with data bytes or not at
// all. Device kinds derive from this class, one file (or folder) per kind.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "line/bytes.h"
#include "line/command_rows.h"
#include "line/faults.h"
#include "line/firmware.h"
#include "line/pre_commands.h"
#include "line/request.h"

namespace morvell::sim {

// What the devices of one line share: the clock output of the transducer
// that last selected a calibrator, as the line's frequency meter sees it.
struct LineState {
  std::optional<double> clockRatePpm;
};

struct DeviceContext {
  const FirmwareConstants& firmware;
  std::chrono::system_clock::time_point now;
  LineState* line = nullptr;  // null outside a line
};

// What became of one request at one device.
enum class Outcome { Handled, PreCommand, Refused, WriteIgnored, Unknown };

// A row of a device kind's command table with the member that handles it.
template <typename Owner>
struct CommandRow {
  CommandEntry rule;
  std::optional<Bytes> (Owner::*handler)(const Request&, const DeviceContext&) = nullptr;
};

class Device {
 public:
  virtual ~Device() = default;

  virtual std::string_view kind() const = 0;

  uint16_t address() const { return address_; }
  void setAddress(uint16_t a) { address_ = a; }
  uint32_t speed() const { return speed_; }
  void setSpeed(uint32_t baud) { speed_ = baud; }
  std::chrono::microseconds turnaround() const { return turnaround_; }
  void setTurnaround(std::chrono::microseconds t) { turnaround_ = t; }
  // How long the device hears nothing after a write it took (seed key busy_ms).
  std::chrono::microseconds busyAfterWrite() const { return busy_; }

  FaultSet& faults() { return faults_; }
  const FaultSet& faults() const { return faults_; }
  const PreCommandState& preCommands() const { return pre_; }
  uint32_t password(int kind) const { return passwords_.at(static_cast<size_t>(kind)); }
  void setPassword(int kind, uint32_t value) { passwords_.at(static_cast<size_t>(kind)) = value; }

  // One request this device hears. Returns the answer's data bytes, or
  // nothing when the device stays silent; `outcome` tells why.
  std::optional<Bytes> receive(const Request& request, const DeviceContext& ctx, Outcome& outcome);

  // The row of this kind's command table for a request, the pre-commands
  // included; null when the device does not know the code.
  const CommandEntry* commandOf(const Request& r, const FirmwareConstants& fw) const;
  // The parameter bytes of a request that are secrets to this kind: its row's,
  // or those of a code the kind knows but leaves unanswered.
  uint16_t secretOf(const Request& r, const FirmwareConstants& fw) const;
  // Every row of the kind's table: pre-commands, every form of its own codes
  // and the codes it leaves unanswered (listings and checks).
  std::vector<const CommandEntry*> rows() const;

  // The named state field a write filter may alter (alter-write fault), or an empty span.
  virtual std::span<uint8_t> field(std::string_view) { return {}; }

  // Sets one option of the seed file or the control interface. The base
  // knows address, speed, turnaround_ms, busy_ms, password0 and password1.
  virtual bool configure(std::string_view key, std::string_view value, std::string& error);

  // One line of text for listings: kind, address, speed, details, faults.
  std::string describe() const;
  // The seed section that makes this kind (the kind's name unless it differs).
  virtual std::string_view seedSection() const { return kind(); }
  // The seed entries that recreate this device's state ("key = value" pairs, faults excluded).
  virtual std::vector<std::pair<std::string, std::string>> seedEntries() const;
  // Lines of text for `show`: identity, settings, state.
  virtual std::vector<std::string> show() const;

 protected:
  // The row of the kind's own table (the pre-commands excepted); null: an unknown code.
  virtual const CommandEntry* command(const Request& request, const FirmwareConstants& fw) const = 0;
  // Every row of the kind's own table, the unanswered codes included.
  virtual std::vector<const CommandEntry*> ownRows() const = 0;
  // A code the kind knows but the simulation leaves unanswered; its row
  // still says which bytes are secrets. Null by default.
  virtual const CommandEntry* unanswered(const Request&, const FirmwareConstants&) const { return nullptr; }
  // The pre-commands a request needs, and whether it changes the device's
  // state; the row says so unless a kind's firmware version changes it.
  virtual uint8_t needs(const CommandEntry& rule, const Request&, const FirmwareConstants&) const { return rule.needs; }
  virtual bool isWrite(const CommandEntry& rule, const Request&) const { return rule.write; }
  virtual std::optional<Bytes> handle(const CommandEntry& rule, const Request& request, const DeviceContext& ctx) = 0;
  // What the listing adds about this kind (model, version...).
  virtual std::string details() const { return {}; }

 private:
  uint16_t address_ = 1;
  uint32_t speed_ = 9600;
  void alterWritten(const CommandEntry& rule, uint8_t command);

  std::chrono::microseconds turnaround_{0};
  std::chrono::microseconds busy_{0};
  FaultSet faults_;
  PreCommandState pre_;
  std::array<uint32_t, 2> passwords_{};
};

}  // namespace morvell::sim
