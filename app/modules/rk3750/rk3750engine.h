// The analog input module's sequences: its data and configuration (mode and
// filter register), the mode change with its read-back, the filter read,
// calibration start and stop, restart, the password, and the table read and
// write (64 blocks and the information block, each written block read back).
#pragma once

#include "io4710.h"
#include "modules/moduleoutcome.h"
#include "thermotable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace morvell {

using TAdcData = std::array<uint8_t, IO_RK3750_DATA_SIZE>;
using TAdcConfig = std::array<uint8_t, IO_RK3750_CONFIG_SIZE>;

// Calibration kinds: external zero, external gain, internal.
enum class TCalibration : uint8_t { ExternalZero = 1, ExternalGain = 2, Internal = 4 };

// Progress of a table operation: block 0..63, 64 the information block, and
// whether that step succeeded.
using TTableProgress = std::function<void(int block, bool ok)>;

// What a table read gives back: the codes and the information block, when
// every read succeeded.
struct TTableRead {
  rk3750::TCodeTable codes{};
  rk3750::TBlock info{};
};

class TRk3750Engine {
 public:
  TRk3750Engine(int32_t channel, int address) : channel_(channel), address_(address) {}

  // From this software version on, calibration needs the password and the
  // filter register can be set and read.
  static constexpr int kNewFirmware = 7;
  // The pauses: after a mode write, after a restart, after a table write.
  static constexpr int kModePause = 4000, kRestartPause = 600, kTablePause = 50;

  std::optional<TAdcData> ReadData() const;
  std::optional<TAdcConfig> ReadConfig() const;

  // Write, pause, read back, compare both bytes. `confirmed` receives the
  // mode the module confirmed (only when the comparison passed).
  TEngineOutcome ChangeMode(const TAdcConfig& block, std::optional<int>& confirmed, const TEngineContext& steps) const;
  // Command 118; `value` receives answer byte 1.
  TEngineOutcome ReadFilter(std::optional<int>& value) const;
  // From software 7 with the password behind pre-commands 0x05 (commands
  // 120 and 126), before it the library's operations. Results not reported.
  void StartCalibration(TCalibration kind, int software, uint32_t password) const;
  void StopCalibration(int software, uint32_t password) const;
  void ResetStatus() const;
  void Restart(const TEngineContext& steps) const;
  TEngineOutcome SetPassword(uint32_t oldPassword, uint32_t newPassword) const;

  // Blocks 0..63, then the information block; the first failure ends it
  // with its message. `read` is filled only when everything was read.
  TEngineOutcome ReadTable(std::optional<TTableRead>& read, const TTableProgress& progress,
                           const TEngineContext& steps) const;
  // Each block written, paused, read back and compared; then the information
  // block (start and step compared); then, only when all of it was verified,
  // the table end (`close`: with the guard that marks it the maker's). Runs
  // to its end even when asked to stop.
  TEngineOutcome WriteTable(const rk3750::TCodeTable& codes, const rk3750::TBlock& info, bool close,
                            const TTableProgress& progress, const TEngineContext& steps) const;

 private:
  int32_t channel_;
  int address_;
};

}  // namespace morvell
