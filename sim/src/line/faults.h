#pragma once
// Faults a device can be told to show, once (the next time it applies) or
// always. Text form, used by the seed file and the control interface:
//   <kind> [once|always] [bytes=00,05,13] [ms=N] [cut=N] [length=N]
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line/bytes.h"

namespace morvell::sim {

enum class FaultKind {
  Silence,       // the device does not hear requests
  Garbage,       // bytes before the start bytes (default 00 05 13 FF 05: a lone 05 among them)
  CrcHeader,     // wrong CRC in the header
  CrcPacket,     // wrong CRC in the first full data packet
  CrcEnd,        // wrong CRC in the end packet
  ShortAnswer,   // the answer stops early (cut= bytes kept; default: half the last piece is lost)
  WrongLength,   // the length byte of the header is wrong (length= value; default L - 1), header CRC still right
  Stall,         // the answer pauses (ms=, default 1000) after cut= bytes (default: after the header)
  Disconnect,    // the answer breaks off after cut= bytes (default 10) and the device is off the line for ms= (default 2000)
  IgnoreWrites,  // writes are taken in silence but change nothing
  Babble,        // instead of the answer, bytes= (default AA) without end for ms= (default 2000)
};

enum class FaultMode { Once, Always };

struct FaultSpec {
  FaultKind kind = FaultKind::Silence;
  FaultMode mode = FaultMode::Once;
  Bytes garbage{0x00, 0x05, 0x13, 0xFF, 0x05};
  std::chrono::milliseconds duration{0};  // 0: the kind's default
  std::optional<size_t> cut;
  std::optional<uint8_t> length;
};

std::string_view faultName(FaultKind kind);
std::optional<FaultKind> faultKindFromName(std::string_view name);

// Parses the text form; on failure returns nothing and explains in `error`.
std::optional<FaultSpec> parseFault(std::string_view text, std::string& error);
std::string describeFault(const FaultSpec& spec);

// The faults set on one device; one entry per kind (a new one replaces the old).
class FaultSet {
 public:
  void add(const FaultSpec& spec);
  void clear() { faults_.clear(); }
  void remove(FaultKind kind);
  const FaultSpec* find(FaultKind kind) const;
  // Called when a fault took effect: a once-fault is then gone.
  void used(FaultKind kind);
  const std::vector<FaultSpec>& list() const { return faults_; }

 private:
  std::vector<FaultSpec> faults_;
};

}  // namespace morvell::sim
