// The channel test's device sequence, without widgets: finding the single
// device on the PC's serial ports, then cycle after cycle switching the
// device and the port through the chosen line speeds, asking the device's
// address at each switch, and bringing the device back to the speed it was
// found at. Reports go through TChannelTestEvents on the running thread.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/enginecontext.h"
#include "io4710.h"

namespace morvell {

inline constexpr uint32_t kChannelTestSpeeds[8] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

struct TChannelTestRun {
  int cycles = 1;
  int packets = 20;
  std::array<bool, 8> checked{};
};

// The device found: its channel (the engine's own, open at `speed`), address and identity.
struct TChannelTestDevice {
  int32_t channel = IO4710_NO_CHANNEL;
  int address = 0;
  uint32_t speed = 0;
  TDeviceType identity{};
  QString portName;
  QString name;  // "ИПЦ 4710-17-0.0" or "RK 3742-1.1"
};

class TChannelTestEvents {
 public:
  virtual ~TChannelTestEvents() = default;
  virtual void Found(const TChannelTestDevice& /*device*/) {}
  virtual void CycleStarted(int /*cycle*/) {}
  virtual void SpeedStarted(int /*index*/, uint32_t /*speed*/) {}
  // One packet (a speed switch with its address question); `errors` the
  // failures at that speed so far.
  virtual void Packet(int /*index*/, int /*packet*/, bool /*ok*/, int /*errors*/) {}
  virtual void SpeedEnded(int /*index*/, bool /*failed*/) {}
  virtual void CycleEnded() {}
};

class TChannelTestEngine {
 public:
  // The device's display name from its identity.
  static QString DeviceName(const TDeviceType& identity);

  // Tries `ports` in order at every speed; the first one where a device
  // answers keeps its channel open. Nothing when none answered or stopped.
  std::optional<TChannelTestDevice> FindDevice(const std::vector<int>& ports, int32_t rtsMode,
                                               const TEngineContext& context) const;
  // The cycles on the found device; the device and the port end at the speed
  // it was found at, also after a stop. The failures per speed index.
  std::array<int, 8> RunCycles(const TChannelTestDevice& device, const TChannelTestRun& run,
                               TChannelTestEvents& events, const TEngineContext& context) const;
};

}  // namespace morvell
