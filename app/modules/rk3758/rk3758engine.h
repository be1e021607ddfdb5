// The temperature converter's sequences: the sensor count with the maker's
// calibration flag, the addressed and plain temperature reads, the
// telecontrol state, initialisation, the calibration by reference
// temperature (after the firmware checksum check) and by current, the
// setpoints, the telecontrol output and the password.
#pragma once

#include "io4710.h"
#include "modules/moduleoutcome.h"
#include "temperaturelines.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvell {

struct TSensorCount {
  int count = 0;
  bool byMaker = false;  // calibrated by the maker
};

class TRk3758Engine {
 public:
  TRk3758Engine(int32_t channel, int address) : channel_(channel), address_(address) {}

  // Software versions: the setpoints and telecontrol from 2 on (and the
  // initialisation by command 134), the passwords above 6.
  static constexpr int kSetpointsFrom = 2;
  static constexpr int kPasswordAbove = 6;
  // The read time-out while the window is open, and in the older reading loop.
  static constexpr int kWindowTimeout = 3000, kLoopTimeout = 1200;

  // The no-answer message on failure; a count of 0 the information message.
  TEngineOutcome ReadSensorCount(std::optional<TSensorCount>& count) const;
  // `n` sensors; none when the read failed or `n` is beyond one read's capacity.
  std::optional<std::vector<rk3758::TSensorReading>> ReadAddressed(int n) const;
  std::optional<std::vector<rk3758::TSensorReading>> ReadPlain(int n) const;
  // Command 141: true when the output is on.
  std::optional<bool> ReadTelecontrol() const;
  // The message of a count beyond one read's capacity, or nothing.
  static TEngineOutcome CheckCapacity(int count, bool addressed);
  // The sensor count, then whether one read (addressed or plain) can carry
  // that many: the capacity's refusal replaces a successful read's outcome.
  TEngineOutcome ReadSensorCountFor(std::optional<TSensorCount>& count, bool addressed) const;

  // Before software 2 the library's initialisation (mode = production
  // flag), else command 134 (byte 0 = `full` ? 0 : 1, 0x05 with the
  // password when one is given, else 0x01); then 2000 ms. Not reported.
  void Initialise(int software, bool full, bool production, std::optional<uint32_t> password,
                  const TEngineContext& steps) const;
  // The firmware checksum check: the text of a failed check, nothing when it passed.
  std::optional<const char*> ChecksumFailure() const;
  // Command 135 with the value × 16: 0x05 with the password above
  // software 6, else 0x01 and 0. Not reported.
  void Calibrate(int16_t value, int software, uint32_t password) const;
  void PwmRun(uint16_t value) const;
  void PwmStop() const;
  TEngineOutcome ReadPwm(std::optional<uint16_t>& value) const;
  // Command 138 (0x05 with the password above software 6, else 0x01).
  TEngineOutcome WriteLimits(const std::array<uint8_t, 9>& block, int software, std::optional<uint32_t> password) const;
  TEngineOutcome ReadLimits(std::optional<rk3758::TLimits>& limits) const;
  // Command 140, 300 ms, then the state read back; a state that differs is reported.
  TEngineOutcome WriteTelecontrol(bool on, std::optional<bool>& state, const TEngineContext& steps) const;
  TEngineOutcome ReadTelecontrolState(std::optional<bool>& state) const;
  TEngineOutcome SetPassword(uint32_t oldPassword, uint32_t newPassword) const;

 private:
  int32_t channel_;
  int address_;
};

}  // namespace morvell
