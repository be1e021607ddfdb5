/*
 * Carries out the configuration window's two device actions on one channel through library calls,
 * collecting each failed step's message in a TEngineOutcome.
 */
#include "tools/dllconfigengine.h"

#include "channels/channeltexts.h"
#include "core/utf8text.h"

namespace morvell {
namespace {

// The target address used to reach the lone device, whose own address is not yet known.
constexpr int kBroadcast = 0xFF;

}  // namespace

TEngineOutcome TDllConfigEngine::SetAddress(int address) const {
  TEngineOutcome outcome;
  const auto notSet = [&outcome] { outcome.Error(Utf8(texts::kAddressNotSet)); };
  // The port's speed before the search is kept so that the device, once found at whatever speed,
  // can be told this speed.
  const uint32_t former = comGetSpeed(channel_);
  uint32_t found = 0;
  if (comCheckDeviceAllSpeed(channel_, &found) == 1 && found != 0) {
    if (comSetSpeed(channel_, found) != 1) notSet();
    if (ipcSetCanalSpeed(channel_, former, 0) != 1) notSet();
    uint16_t current = 0;
    if (kvGetAddress(channel_, kBroadcast, &current) != 1) notSet();
  } else {
    notSet();
  }
  // This is the only step that marks the outcome failed; failures in the earlier steps add their
  // message, but the outcome still succeeds if this call does.
  if (ipcChangeAddress(channel_, kBroadcast, address) != 1) {
    notSet();
    outcome.Fail();
  }
  return outcome;
}

TEngineOutcome TDllConfigEngine::SetClock(int address, const TSystemTime& time) const {
  TEngineOutcome outcome;
  TSensorType identity{};
  // A device that does not identify itself at `address` ends the action before any clock command
  // is sent.
  if (ipcGetType(channel_, address, &identity) != 1) return outcome.Error(Utf8(texts::kDeviceNotFoundAtAddress)).Fail();
  // The clock command runs without a request pause by itself; the
  // process-wide pause other threads use is left alone.
  if (ipcSetTime(channel_, address, &time) != 1) outcome.Error(Utf8(texts::kClockNotSet)).Fail();
  return outcome;
}

}  // namespace morvell
