// The discrete input module's sequences: the reading pass (inputs and
// counters, then the noise times where the firmware has them), the firmware
// check, the counter reset, the fixation, and the contact-noise block with
// its write, read-back and comparison.
#pragma once

#include "io4710.h"
#include "modules/moduleoutcome.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvell {

// One pass of the reading cycle. Every answer is the pass's own copy,
// zeroed before the read: a failed read never shows bytes of an earlier one.
struct TRk3742Pass {
  std::optional<TRK3742Data> data;                // inputs and counters, when both were read
  std::optional<std::vector<uint8_t>> noiseTimes;  // 16 or 17 bytes, when read
  bool ok = false;                                 // the pass's last read succeeded
};

struct TRk3742Firmware {
  bool answered = false;
  int software = 0;
  bool newFirmware = false;  // answered with software 242 or later
};

using TNoiseBlock = std::array<uint8_t, IO_RK3742_NOISE_SIZE>;

class TRk3742Engine {
 public:
  TRk3742Engine(int32_t channel, int address) : channel_(channel), address_(address) {}

  // `noiseTimes`: the module's software is above 14; `newFirmware`: 242 or later.
  TRk3742Pass ReadPass(bool noiseTimes, bool newFirmware) const;
  // kvGetType: answered and software version (identity byte 3) at least 242.
  TRk3742Firmware CheckFirmware() const;
  // The firmware check's report ("Поддерживается ...") when it did not pass.
  static TEngineOutcome FirmwareOutcome(const TRk3742Firmware& firmware);

  // Clears all four counters and reads them back; any counter not 0 is reported.
  TEngineOutcome ClearCounters() const;
  // Command 22 with parameter byte 4 = 1; its failure is raised as an error.
  TEngineOutcome Fix() const;

  // The contact-noise block into `block` (zeroed first).
  TEngineOutcome ReadNoise(TNoiseBlock& block, const TEngineContext& steps) const;
  // Reading method, block, read back, compare (the times and the method). On a difference
  // `block` takes the read-back block and the write-check message is given.
  // A failed write ends the sequence without a message.
  TEngineOutcome WriteNoise(TNoiseBlock& block, const TEngineContext& steps) const;

 private:
  int32_t channel_;
  int address_;
};

}  // namespace morvell
