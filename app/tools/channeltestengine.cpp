/*
 * Finds one device on the PC's serial ports and then runs it through the chosen line speeds.
 * FindDevice opens each port at 9600 and calls Identify, which finds the device at any speed and
 * reads its type and address. The channel of the first device found stays open in the returned
 * record. RunCycles uses that record for every speed switch, reports each step through
 * TChannelTestEvents, and finally puts the device and the port back at the speed found.
 */
#include "tools/channeltestengine.h"

#include "channels/channelslots.h"
#include "core/fixedpause.h"
#include "devices/speedtests.h"
#include "tools/porttoolstexts.h"

namespace morvell {
namespace {

constexpr uint16_t kTransducerModel = 0x4710;
constexpr int kBroadcast = 0xFF;
constexpr uint32_t kOpenSpeed = 9600;
constexpr int kAfterSpeedCommandMs = 20;  // the device switches before the port follows

// The device on `channel`, found at any speed; false when none answered.
bool Identify(int32_t channel, TChannelTestDevice& device) {
  uint32_t speed = 0;
  uint16_t address = 0;
  // Each step runs only if the previous one succeeded; a reported speed of 0 counts as no device.
  if (comCheckDeviceAllSpeed(channel, &speed) != 1 || speed == 0 || comSetSpeed(channel, speed) != 1 ||
      kvGetType(channel, kBroadcast, &device.identity) == IO_MODEL_NONE ||
      kvGetAddress(channel, kBroadcast, &address) != 1)
    return false;
  device.channel = channel;
  device.address = address;
  device.speed = speed;
  const char* name = comGetPortName(channel);
  // A port with no name gets an empty string.
  device.portName = name ? QString::fromUtf8(name) : QString();
  device.name = TChannelTestEngine::DeviceName(device.identity);
  return true;
}

}  // namespace

QString TChannelTestEngine::DeviceName(const TDeviceType& identity) {
  const uint16_t model = identity.sensor.model;
  // The transducer model is named from its sensor fields; any other model is named from identity
  // bytes 2 and 3.
  if (model == kTransducerModel)
    return QString::asprintf(porttools::kTransducerName, model, identity.sensor.variant, identity.sensor.inputType,
                             identity.sensor.supplyKind);
  return QString::asprintf(porttools::kModuleName, model, identity.bytes[2], identity.bytes[3]);
}

std::optional<TChannelTestDevice> TChannelTestEngine::FindDevice(const std::vector<int>& ports, int32_t rtsMode,
                                                                 const TEngineContext& context) const {
  for (int port : ports) {
    // The stop is checked before each port is opened, so a stop leaves no channel open here.
    if (context.Stopped()) return std::nullopt;
    const int32_t channel = OpenLooseChannel(port, kOpenSpeed, IO_CANAL_DIRECT, rtsMode);
    if (channel == IO4710_NO_CHANNEL) continue;
    TChannelTestDevice device;
    if (Identify(channel, device)) return device;
    // Only channels with no device found are closed; the returned one is left for the caller to
    // close.
    CloseLooseChannel(channel);
  }
  return std::nullopt;
}

std::array<int, 8> TChannelTestEngine::RunCycles(const TChannelTestDevice& device, const TChannelTestRun& run,
                                                 TChannelTestEvents& events, const TEngineContext& context) const {
  // Failures add up per speed index over all cycles and are never reset, and unchecked indices
  // stay 0.
  std::array<int, 8> errors{};
  for (int cycle = 1; cycle <= run.cycles && !context.Stopped(); ++cycle) {
    events.CycleStarted(cycle);
    for (int i = 0; i < 8 && !context.Stopped(); ++i) {
      if (!run.checked[static_cast<size_t>(i)]) continue;
      const uint32_t speed = kChannelTestSpeeds[i];
      events.SpeedStarted(i, speed);
      for (int packet = 1; packet <= run.packets && !context.Stopped(); ++packet) {
        const bool ok = TestSpeedSwitch(device.channel, device.address, speed);
        if (!ok) ++errors[static_cast<size_t>(i)];
        events.Packet(i, packet, ok, errors[static_cast<size_t>(i)]);
      }
      // The flag reflects the running total, so two failures at one speed in cycle 1 mark that
      // speed failed in every later cycle.
      events.SpeedEnded(i, errors[static_cast<size_t>(i)] != 0);
    }
    events.CycleEnded();
  }
  // The device goes back to the speed it was found at, stopped or not.
  ipcSetSpeed(device.channel, device.address, device.speed, 0);
  // The device is switched first and the port follows 20 ms later.
  FixedPause(kAfterSpeedCommandMs);
  comSetSpeed(device.channel, device.speed);
  return errors;
}

}  // namespace morvell
