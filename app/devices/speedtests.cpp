/*
 * Probes and tests device speeds on a channel. FindDeviceSpeed tries the search list in order and
 * stops at the first speed that answers. TestSpeedSwitch moves the device and then the port to one
 * speed and checks the device with an address read. TestDeviceSpeeds runs those steps through
 * RunOnWorker, which a file-level flag limits to one run at a time, and afterwards sends the
 * device and the port back to the starting speed.
 */
#include "devices/speedtests.h"

#include "channels/channelstate.h"
#include "core/messageservice.h"
#include "core/worker.h"
#include "devices/cataloguetexts.h"
#include "io4710.h"

#include <QThread>

#include <cstdio>
#include <memory>

namespace morvell {
namespace {

// The speed is passed as int for the format's single integer conversion, and any output longer
// than the buffer is cut short.
QString Format(const char* format, uint32_t speed) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, static_cast<int>(speed));
  return QString::fromUtf8(buffer);
}

void Wait(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

bool workerBusy = false;

}  // namespace

const std::vector<uint32_t>& SearchSpeeds() {
  static const std::vector<uint32_t> speeds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  return speeds;
}

const std::vector<uint32_t>& FullTestSpeeds() {
  static const std::vector<uint32_t> speeds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  return speeds;
}

const std::vector<uint32_t>& ShortTestSpeeds() {
  static const std::vector<uint32_t> speeds{1200, 2400, 4800, 9600, 19200};
  return speeds;
}

uint32_t FindDeviceSpeed(int32_t channel) {
  Messages().ShowActivity(QString::fromUtf8(cataloguetexts::kSearchingDevices));
  uint32_t found = 0;
  for (const uint32_t speed : SearchSpeeds()) {
    // A result of 1 means something answered at that speed.
    if (comCheckDeviceSpeed(channel, speed, 0) == 1) {
      found = speed;
      break;
    }
  }
  Messages().HideActivity();
  if (found == 0) Messages().ShowError(QString::fromUtf8(cataloguetexts::kNoDevicesOnLine));
  return found;
}

bool TestSpeedSwitch(int32_t channel, int address, uint32_t speed) {
  const uint32_t former = comGetSpeed(channel);
  // The device is told the new speed while the port still runs at the old one, since that is the
  // speed it can hear. If it refuses, the port is left untouched.
  if (ipcSetSpeed(channel, address, speed, 0) != 1) return false;
  Wait(10);
  comSetSpeed(channel, speed);
  Wait(10);
  Wait(10);
  uint16_t answered = 0;
  const bool ok = kvGetAddress(channel, address, &answered) == 1;
  Wait(10);
  if (ok) return true;
  // Only the port goes back to its former speed here.
  comSetSpeed(channel, former);
  return false;
}

bool RunOnWorker(const std::function<void()>& work) {
  if (workerBusy) return false;
  workerBusy = true;
  TWorker worker;
  // Wait is called even when Start fails, and the flag is cleared either way.
  const bool started = worker.Start([&work](TWorkerContext&) { work(); });
  worker.Wait();
  workerBusy = false;
  return started;
}

bool TestDeviceSpeeds(int32_t channel, int address, bool searchFirst, bool shortList,
                      const TSpeedStepHook& beforeStep) {
  bool result = true;
  const bool ran = RunOnWorker([&] {
    // With searchFirst the starting speed comes from probing; otherwise it is the port's current
    // speed. Zero means nothing answered, and then no test runs.
    const uint32_t start = searchFirst ? FindDeviceSpeed(channel) : comGetSpeed(channel);
    if (start != 0) {
      Wait(50);
      for (const uint32_t speed : shortList ? ShortTestSpeeds() : FullTestSpeeds()) {
        if (beforeStep) beforeStep(speed);
        Messages().ShowActivity(Format(cataloguetexts::kTestingSpeedFormat, speed));
        // A failure does not end the loop, so every refused speed is reported and the remaining
        // speeds are still tried.
        if (!TestSpeedSwitch(channel, address, speed)) {
          Messages().ShowError(Format(cataloguetexts::kSpeedErrorFormat, speed));
          result = false;
        }
      }
    }
    Messages().HideActivity();
    // Back to where the test started (skipped when nothing was found: there
    // is no speed to go back to).
    if (start != 0) {
      // The device is addressed before the port changes, so for a start of 9600 the device is told
      // while the port is still at the last tested speed.
      ipcSetSpeed(channel, address, start, 0);
      comSetSpeed(channel, start);
    }
  });
  if (!ran) return false;
  // Runs on the calling thread only after the worker has finished, and only when it actually ran.
  ShowChannelState(channel, false);
  return result;
}

}  // namespace morvell
