#pragma once
// Faults a device can be told to show, once (the next time it applies) or
// always, or a given number of times, optionally aimed at one command and
// starting only after a number of that command's occurrences have passed.
// Text form, used by the seed file and the control interface:
//   <kind> [once|always] [cmd=N] [after=K] [times=N] [bytes=00,05,13] [ms=N] [cut=N] [length=N]
//   corrupt-record <slot> [archive=N] [bytes=..] ...
//   alter-write field=<name> [at=N] [bytes=..] ...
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
  CorruptRecord, // a journal record read back damaged (every byte inverted, or bytes= repeated)
  AlterWrite,    // a write is taken, but the device keeps another value in field= (bytes= at at=, or byte at= + 1)
};

enum class FaultMode { Once, Always };

struct FaultPlan {
  FaultKind kind = FaultKind::Silence;
  FaultMode mode = FaultMode::Once;
  Bytes garbage{0x00, 0x05, 0x13, 0xFF, 0x05};
  std::chrono::milliseconds duration{0};  // 0: the kind's default
  std::optional<size_t> cut;
  std::optional<uint8_t> length;
  // Aim: only requests with this command code count; the first `after` of
  // them pass untouched; `times` occurrences then show the fault (unset:
  // once or always as `mode` says).
  std::optional<uint8_t> command;
  uint32_t after = 0;
  std::optional<uint32_t> times;
  // corrupt-record: the slot, and the archive kind (unset: any).
  std::optional<uint16_t> record;
  std::optional<uint8_t> archive;
  // alter-write: the field name and the byte offset inside it.
  std::string field;
  size_t at = 0;
  bool garbageGiven = false;  // bytes= was given
};

std::string_view faultName(FaultKind kind);
std::optional<FaultKind> faultKindFromName(std::string_view name);

// Parses the text form; on failure returns nothing and explains in `error`.
std::optional<FaultPlan> parseFault(std::string_view text, std::string& error);
std::string describeFault(const FaultPlan& rule);

// The faults set on one device; one entry per kind and aim (a new one
// replaces the old with the same kind, command, slot and field).
class FaultSet {
 public:
  void add(const FaultPlan& rule);
  void clear() { faults_.clear(); }
  void remove(FaultKind kind);
  // The first fault of a kind, due or not.
  const FaultPlan* find(FaultKind kind) const;
  // One occurrence where a fault of `kind` could show on a request with
  // `command`: every matching fault (aimed at that command or at none, and
  // passing `filter`) counts it; the first one due takes effect and is
  // returned, used up once its times are spent. Nothing when none is due.
  template <typename Filter>
  std::optional<FaultPlan> take(FaultKind kind, uint8_t command, Filter&& filter);
  std::optional<FaultPlan> take(FaultKind kind, uint8_t command) {
    return take(kind, command, [](const FaultPlan&) { return true; });
  }
  // True when a fault of `kind` aimed at `command` (or at none) is set, due or not.
  bool has(FaultKind kind, uint8_t command) const;
  const std::vector<FaultPlan>& list() const { return faults_; }

 private:
  std::vector<FaultPlan> faults_;
};

template <typename Filter>
std::optional<FaultPlan> FaultSet::take(FaultKind kind, uint8_t command, Filter&& filter) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->kind != kind || (it->command && *it->command != command) || !filter(*it)) continue;
    if (it->after > 0) {
      --it->after;
      continue;
    }
    FaultPlan taken = *it;
    const bool spent = it->times ? --*it->times == 0 : it->mode == FaultMode::Once;
    if (spent) faults_.erase(it);
    return taken;
  }
  return std::nullopt;
}

}  // namespace morvell::sim
