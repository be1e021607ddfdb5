/*
 * Reads per-phase averages from a reference device and a tested device, and opens the channel a
 * found device is reached on. ReadPhases asks ipcGetData for 24 bytes under mask 0x38, that is
 * three 8-byte phase records. It converts each record to true current, voltage, active power and
 * reactive power. ReadComparison reads the reference first and then the tested device, and yields
 * nothing if either read fails. ChooseReference orders two found devices so that the higher
 * address comes first.
 */
#include "production/comparison.h"

#include "core/channelslots.h"
#include "core/littleendian.h"
#include "core/netservice.h"
#include "core/settingkeys.h"

namespace morvell {
namespace {

constexpr uint32_t kPhaseMask = 0x38;
constexpr int32_t kNetworkPort = 255;
constexpr uint32_t kNetworkSpeed = 19200;

std::optional<TDeviceAverages> ReadPhases(int32_t channel, int address) {
  uint8_t data[24] = {};
  // Only a return of exactly 1 counts as success; any other value gives no averages.
  if (ipcGetData(channel, address, kPhaseMask, data, sizeof data) != 1) return std::nullopt;
  TDeviceAverages d;
  for (int p = 0; p < 3; ++p) {
    // Phase p's record starts at byte 8p. Its first two fields are unsigned and its power fields
    // signed, each 16 bits low byte first. They land in d.v[4p] to d.v[4p+3]: for p = 2, bytes 16
    // to 23 fill v[8] to v[11].
    const uint8_t* r = data + 8 * p;
    d.v[static_cast<size_t>(4 * p)] = datGetTrueCurrent(LoadLe16(r));
    d.v[static_cast<size_t>(4 * p + 1)] = datGetTrueVoltage(LoadLe16(r + 2));
    d.v[static_cast<size_t>(4 * p + 2)] = datGetTruePowerActive(LoadLeS16(r + 4));
    d.v[static_cast<size_t>(4 * p + 3)] = datGetTruePowerReactive(LoadLeS16(r + 6));
  }
  return d;
}

}  // namespace

std::pair<TFoundDevice, TFoundDevice> ChooseReference(const TFoundDevice& first, const TFoundDevice& second) {
  // On equal addresses the first device stays the reference.
  if (second.address > first.address) return {second, first};
  return {first, second};
}

std::optional<TComparisonReading> ReadComparison(int32_t referenceChannel, int referenceAddress, int32_t testedChannel,
                                                 int testedAddress) {
  const auto reference = ReadPhases(referenceChannel, referenceAddress);
  if (!reference) return std::nullopt;
  const auto tested = ReadPhases(testedChannel, testedAddress);
  if (!tested) return std::nullopt;
  return TComparisonReading{*reference, *tested};
}

int32_t OpenDeviceChannel(const TFoundDevice& device) {
  // Network devices are reached through their server name on port 255 at 19200. All others get a
  // direct channel on their own port and speed, with the RTS mode read from the settings.
  if (device.canalMode == IO_CANAL_NETWORK) return OpenServerChannel(device.serverName, kNetworkPort, kNetworkSpeed);
  return OpenLooseChannel(device.portNumber, device.speed, IO_CANAL_DIRECT, settings::ModeRTS.Read());
}

}  // namespace morvell
