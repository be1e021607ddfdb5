// Module production's sequences on the working channel: the type check
// that finds a new module by the broadcast address, the production
// sequence (address, type write, default configuration) with its three
// results, the search by speed and address, and the RK3742 clock correction.
#pragma once

#include "buildrkrules.h"
#include "io4710.h"
#include "modules/moduleoutcome.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace morvell {

// What the type check found.
struct TBuildRkFound {
  int present = 0;  // the module's present address
  TModuleType identity{};
};

// The looks of the three result lamps ("Адрес", "Типизация", "Конфигурация").
struct TBuildRkLamps {
  int address = 7;
  int type = 7;
  int config = 7;
};

// The search's steps: the speed switched to, the address found.
struct TBuildRkSearch {
  uint32_t speed = 0;  // 0: not switched (a network channel)
  std::optional<int> address;
};

class TBuildRkEngine {
 public:
  explicit TBuildRkEngine(int32_t channel) : channel_(channel) {}

  static constexpr int kStepPause = 300;
  static constexpr int kLastScanAddress = 253;

  // "Проверка типа": 300 ms, the present address at the broadcast address,
  // the identity there, compared with `type`.
  TEngineOutcome CheckType(int type, std::optional<TBuildRkFound>& found, const TEngineContext& steps) const;

  // The production sequence of `type`: the address step (the module at
  // the broadcast address gets `newAddress`), the type step (`hardware`,
  // `serial`, read back), the configuration step. `lamps` holds each
  // step's look; the outcome is ok only when every step succeeded.
  TEngineOutcome Produce(int type, int newAddress, long long hardware, long long serial, int software,
                         TBuildRkLamps& lamps, const TEngineContext& steps) const;

  // The search: unless the channel is a network channel the speeds, then
  // `onSpeed` (to switch to the one found), then the addresses 0..253 until
  // one answers. Stops between two addresses when asked.
  TEngineOutcome Search(TBuildRkSearch& result, const std::function<void(const QString&)>& hint,
                        const std::function<void(uint32_t)>& onSpeed, const TEngineContext& steps) const;

  // Command 5 with the two words to the present address; `asked` must be it.
  TEngineOutcome CorrectClock(int asked, const TBuildRkFound& found, double active, double passive) const;

  // The library's factory unlock word.
  static uint32_t UnlockWord();

 private:
  bool SetAddress(int newAddress, const TEngineContext& steps, TEngineOutcome& outcome) const;
  bool WriteType(int address, long long hardware, long long serial, const TEngineContext& steps,
                 TEngineOutcome& outcome) const;
  bool Configure(int type, int address, int software, const TEngineContext& steps, TEngineOutcome& outcome) const;
  bool WriteDefaults(const buildrk::TDefaultConfig& row, int address, const TEngineContext& steps,
                     TEngineOutcome& outcome) const;
  bool WriteOutputs(const buildrk::TDefaultConfig& row, int address, const TEngineContext& steps,
                    TEngineOutcome& outcome) const;

  int32_t channel_;
};

}  // namespace morvell
