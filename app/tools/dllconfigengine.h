// The two device actions of the library configuration window, without
// widgets: giving the single device on the line an address, and setting a
// device's clock. They run on the worker with the reading cycle paused.
#pragma once

#include <cstdint>

#include "core/enginecontext.h"
#include "io4710.h"

namespace morvell {

class TDllConfigEngine {
 public:
  explicit TDllConfigEngine(int32_t channel) : channel_(channel) {}

  // The single device on the line: found at whatever speed, told the port's
  // speed, asked its address, then given `address`. A failed step adds
  // "Адрес не установлен" and the next one still runs; the outcome succeeds
  // when the device took the new address.
  TEngineOutcome SetAddress(int address) const;
  // The device at `address` identified, then its clock set to `time`.
  TEngineOutcome SetClock(int address, const TSystemTime& time) const;

 private:
  int32_t channel_;
};

}  // namespace morvell
