/*
 * Chooses which of two found devices is the reference, reads both, and opens a channel for a found
 * device. ReadComparison gives a reading only when both devices answer; OpenDeviceChannel chooses
 * between a server's network channel and the device's own port.
 */
#include "production/accuracy/comparison.h"

#include "channels/channelslots.h"
#include "channels/netservice.h"
#include "core/settingkeys.h"
#include "production/referencereading.h"

namespace morvell {
namespace {

constexpr int32_t kNetworkPort = 255;
constexpr uint32_t kNetworkSpeed = 19200;

}  // namespace

std::pair<TFoundDevice, TFoundDevice> ChooseReference(const TFoundDevice& first, const TFoundDevice& second) {
  // Only a strictly higher address makes the second the reference; addresses 5 and 9 give (9, 5),
  // and equal addresses keep the first.
  if (second.address > first.address) return {second, first};
  return {first, second};
}

std::optional<TComparisonReading> ReadComparison(int32_t referenceChannel, int referenceAddress, int32_t testedChannel,
                                                 int testedAddress) {
  // The reference is read first; if it fails, the tested device is not read at all.
  const auto reference = ReadMaskPhases(referenceChannel, referenceAddress);
  if (!reference) return std::nullopt;
  const auto tested = ReadMaskPhases(testedChannel, testedAddress);
  if (!tested) return std::nullopt;
  return TComparisonReading{*reference, *tested};
}

int32_t OpenDeviceChannel(const TFoundDevice& device) {
  // Network devices use their server's channel at fixed port 255 and speed 19200; others open
  // their own port at their speed, direct, with the saved RTS mode.
  if (device.canalMode == IO_CANAL_NETWORK) return OpenServerChannel(device.serverName, kNetworkPort, kNetworkSpeed);
  return OpenLooseChannel(device.portNumber, device.speed, IO_CANAL_DIRECT, settings::ModeRTS.Read());
}

}  // namespace morvell
