#pragma once
// The journals of the RK3743 discrete input/output module, read with the
// archive commands the transducers use (29 clear, 30 information, 31
// records) and stamped with the packed seven-byte time: events (kind 4,
// 13 bytes: code, packed time, outputs, inputs, data word, checksum), power
// off and on (kind 14, 15 bytes: two packed times, checksum) and telesignal
// changes (kind 18, 11 bytes: packed time, input number, bounce time,
// checksum). The checksum is 0xFF XOR the 8-bit sum of the bytes before it.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/transducer/archives.h"
#include "line/faults.h"
#include "line/request.h"

namespace morvell::sim::modules {

class Rk3743Journals {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr uint8_t kEvents = 4, kPowerOnOff = 14, kTelesignals = 18;

  explicit Rk3743Journals(Clock::time_point now = Clock::now());

  transducer::Archive* find(uint8_t kind);
  const transducer::Archive* find(uint8_t kind) const;
  // `count` records made up for a kind, the last one dated `end`.
  void fill(uint8_t kind, uint16_t count, Clock::time_point end);

  // Commands 29, 30 and 31; `resetPassword` guards the clear method "password".
  std::optional<Bytes> request(const Request& r, uint32_t resetPassword, FaultSet& faults, Clock::time_point now);

  // Seed keys archive<kind>_shape, _records, _fill, _wrapped, _count,
  // _clear_method; nothing when the key is not a journal's.
  std::optional<bool> configure(std::string_view key, std::string_view value, std::string& error);
  std::vector<std::pair<std::string, std::string>> seedEntries() const;
  // "journals: 4=20/256 ..." for the listing.
  std::string show() const;

  // The packed seven-byte time of the module's records (local time).
  static Bytes packedTime(Clock::time_point t);

 private:
  std::map<uint8_t, transducer::Archive> archives_;
};

}  // namespace morvell::sim::modules
