// The analog output module's sequences: its configuration (rise and fall
// times, DAC mode) with write, read-back and comparison, its data, and the
// output level.
#pragma once

#include "io4710.h"
#include "modules/moduleoutcome.h"

#include <array>
#include <cstdint>
#include <optional>

namespace morvell {

using TDacConfig = std::array<uint8_t, IO_RK3747_CONFIG_SIZE>;
using TDacAnswer = std::array<uint8_t, IO_RK_DATA_SIZE>;

struct TDacSettings {
  uint16_t rise = 0;
  uint16_t fall = 0;
  int mode = 0;
};

TDacSettings DacSettingsOf(const TDacConfig& block);
TDacConfig DacBlockOf(const TDacSettings& settings);

class TRk3747Engine {
 public:
  TRk3747Engine(int32_t channel, int address) : channel_(channel), address_(address) {}

  std::optional<TDacConfig> ReadConfig() const;
  std::optional<TDacAnswer> ReadData() const;
  // The output code of the typed value in `mode` (command 113); a value
  // above the mode's full scale is refused without traffic.
  TEngineOutcome SetOutput(double value, int mode) const;
  // Write, pause, read back, compare the 5 bytes. `kept` receives what the
  // module answered to the read-back.
  TEngineOutcome WriteConfig(const TDacConfig& block, std::optional<TDacConfig>& kept, const TEngineContext& steps) const;

 private:
  int32_t channel_;
  int address_;
};

}  // namespace morvell
