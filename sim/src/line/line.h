#pragma once
// One simulated RS-485 line: a pseudo-terminal, the devices on it and the
// thread that serves them. Requests are cut from the byte stream, handed to
// every device they address that listens at the speed the client set, and
// the answers go back, collided when several devices answer at once.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "line/device.h"
#include "line/firmware.h"
#include "line/frame_peer.h"
#include "line/pty_port.h"
#include "line/request_log.h"
#include "line/transmission.h"
#include "line/unique_fd.h"

namespace morvell::sim {

struct LineOptions {
  int number = 1;
  // Pace bytes at 10 bits per byte of the line speed, and let a request take
  // its own wire time to arrive before it is answered.
  bool wireTime = false;
  uint32_t initialSpeed = 9600;
};

class Line {
 public:
  explicit Line(LineOptions options, FirmwareConstants firmware = {});
  ~Line();
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  int number() const { return options_.number; }
  const std::string& path() const { return port_.path(); }
  uint32_t clientSpeed() const { return port_.clientSpeed(); }

  void addDevice(std::unique_ptr<Device> device);
  // Puts an instrument with a framing of its own on the line (before start);
  // a line carries either devices or one such peer.
  void setPeer(std::unique_ptr<FramePeer> peer);
  // Runs f(FramePeer&) on the line's peer; false when it has none.
  bool withPeer(const std::function<void(FramePeer&)>& f);
  void start();
  void stop();

  void setWireTime(bool on) { wireTime_ = on; }
  bool wireTime() const { return wireTime_; }
  // True while a request the line took has not reached its log yet: a client
  // can hold the answer a moment before the entry is written.
  bool serving() const { return serving_.load() != 0; }
  void setFirmware(const FirmwareConstants& fw);
  FirmwareConstants firmware() const;

  RequestLog& log() { return log_; }
  const RequestLog& log() const { return log_; }
  uint64_t rejectedFrames() const { return rejected_; }

  // Runs `f(Device&)` on the first device at `address` while the line is held
  // still; false when there is none.
  bool withDevice(uint16_t address, const std::function<void(Device&)>& f);
  // Runs `f(Device&)` on every device in seed order with the line held still.
  void forEachDevice(const std::function<void(Device&)>& f);
  uint32_t initialSpeed() const { return options_.initialSpeed; }
  // The same for a device of a given kind.
  template <typename T, typename F>
  bool with(uint16_t address, F&& f) {
    bool found = false;
    withDevice(address, [&](Device& d) {
      if (auto* t = dynamic_cast<T*>(&d)) {
        found = true;
        f(*t);
      }
    });
    return found;
  }

  bool injectFault(uint16_t address, const FaultPlan& fault);
  // Removes every fault of the device and brings it back on the line.
  bool clearFaults(uint16_t address);
  bool configureDevice(uint16_t address, std::string_view key, std::string_view value, std::string& error);
  std::vector<std::string> describeDevices() const;

 private:
  struct Slot {
    std::unique_ptr<Device> device;
    std::chrono::steady_clock::time_point offlineUntil{};
    std::chrono::steady_clock::time_point busyUntil{};
  };

  void run();
  // Serves one request once its frame has ended; false when the line stops meanwhile.
  bool serve(const Request& request, std::chrono::steady_clock::time_point received);
  // Hands received bytes to the peer and sends its answers; false when the line stops meanwhile.
  bool servePeer(std::span<const uint8_t> bytes, std::chrono::steady_clock::time_point received);
  void transmit(const Transmission& t, uint32_t speed, std::chrono::steady_clock::time_point from);
  bool waitUntil(std::chrono::steady_clock::time_point t);
  Slot* find(uint16_t address);

  LineOptions options_;
  PtyPort port_;
  mutable std::mutex mutex_;  // devices and firmware
  std::vector<Slot> slots_;
  std::unique_ptr<FramePeer> peer_;
  FirmwareConstants firmware_;
  LineState lineState_;  // under mutex_
  RequestLog log_;
  std::atomic<bool> wireTime_;
  std::atomic<int> serving_{0};  // requests taken whose log entry is not yet written
  std::atomic<uint64_t> rejected_{0};
  std::chrono::steady_clock::time_point wireFreeAt_{};  // end of the last request frame on the wire (line thread)
  std::optional<std::chrono::steady_clock::time_point> queuedSince_;  // bytes waited behind a frame (line thread)

  std::mutex stopMutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
  UniqueFd wakeRead_, wakeWrite_;
  std::thread thread_;
};

}  // namespace morvell::sim
