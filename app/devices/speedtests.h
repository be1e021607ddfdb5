// The speed lists and the device speed tests several windows share.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace morvell {

const std::vector<uint32_t>& SearchSpeeds();
const std::vector<uint32_t>& FullTestSpeeds();
const std::vector<uint32_t>& ShortTestSpeeds();

// The first speed of the search list at which something answers on the
// channel, or 0 after "В канале нет устройств".
uint32_t FindDeviceSpeed(int32_t channel);

// Moves the device and the port to `speed` and checks that the device
// answers there; otherwise the port goes back to its former speed.
bool TestSpeedSwitch(int32_t channel, int address, uint32_t speed);

// Called on the worker before each speed is tried (tests).
using TSpeedStepHook = std::function<void(uint32_t speed)>;

// Tries every speed of a list on the device, reporting each failure, then
// brings the device and the port back to the starting speed. Runs on a
// worker thread while the caller's event loop keeps running; false when a
// test is already running.
bool TestDeviceSpeeds(int32_t channel, int address, bool searchFirst, bool shortList,
                      const TSpeedStepHook& beforeStep = {});

// Runs `work` on the worker and waits for it, serving the worker's calls to
// the main thread but not the user's input; false without running it when
// another such wait is in progress.
bool RunOnWorker(const std::function<void()>& work);

}  // namespace morvell
