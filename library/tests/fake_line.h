#pragma once
// Test doubles for the link layer: a transport that records what is written
// and plays back scripted input, a clock that records pauses instead of
// sleeping them, a response builder, and a pseudo-terminal peer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "channel_table.h"
#include "platform/clock.h"
#include "platform/transport.h"

namespace io4710::testing {

using Bytes = std::vector<uint8_t>;

// One thing that happened on a fake line, in order.
struct LineEvent {
  enum Kind { Write, Sleep, Purge } kind;
  Bytes bytes;  // Write
  int32_t ms = 0;  // Sleep
};

class EventLog {
 public:
  void add(LineEvent e) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(e));
  }
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }
  std::vector<LineEvent> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // A compact picture: "W8 S35 W7 S35 S35" (W = write of a frame with that command).
  std::string summary() const;
  std::vector<Bytes> writes() const;

 private:
  mutable std::mutex mutex_;
  std::vector<LineEvent> events_;
};

class FakeTransport final : public platform::Transport {
 public:
  explicit FakeTransport(EventLog& log) : log_(log) {}
  size_t write(const uint8_t* data, size_t length) override;
  size_t read(uint8_t* buffer, size_t length) override;
  // The scripted input answers requests still to be written: while the
  // runner waits for a quiet line before a request, nothing arrives.
  size_t readWithin(uint8_t*, size_t, int32_t) override { return 0; }
  void purge() override { log_.add({LineEvent::Purge, {}, 0}); }
  bool setSpeed(uint32_t s) override { speed_ = s; return true; }
  uint32_t speed() const override { return speed_; }

  // Bytes the "device" sends next; `failWrites` makes every write fail.
  void feed(const Bytes& bytes) {
    std::lock_guard lock(mutex_);
    input_.insert(input_.end(), bytes.begin(), bytes.end());
  }
  bool failWrites = false;
  size_t readCalls = 0;
  // Runs before each read with the number of reads made before it (time
  // passing on the line, played on a test clock).
  std::function<void(size_t)> beforeRead;

 private:
  EventLog& log_;
  std::mutex mutex_;
  std::deque<uint8_t> input_;
  uint32_t speed_ = 9600;
};

class RecordingClock final : public platform::Clock {
 public:
  explicit RecordingClock(EventLog& log) : log_(log) {}
  void sleepMs(int32_t ms) override { log_.add({LineEvent::Sleep, {}, ms}); }

 private:
  EventLog& log_;
};

// A recording clock whose time moves only when a test moves it.
class ManualClock final : public platform::Clock {
 public:
  explicit ManualClock(EventLog& log) : log_(log) {}
  void sleepMs(int32_t ms) override {
    log_.add({LineEvent::Sleep, {}, ms});
    now += ms;
  }
  int64_t nowMs() override { return now; }
  std::atomic<int64_t> now{1000000};

 private:
  EventLog& log_;
};

// A line whose bytes arrive at times of a manual clock: reads wait on that
// clock as a port waits on the wire (up to their time-out), so late answers
// can be placed exactly. `onRequest` runs for each frame written, at the
// time it is written, and may schedule the device's answer.
class TimedLine final : public platform::Transport {
 public:
  explicit TimedLine(ManualClock& clock) : clock_(clock) {}
  size_t write(const uint8_t* data, size_t length) override;
  size_t read(uint8_t* buffer, size_t length) override { return readWithin(buffer, length, readTimeoutMs(length)); }
  size_t readWithin(uint8_t* buffer, size_t length, int32_t timeoutMs) override;
  void purge() override;
  bool setSpeed(uint32_t) override { return true; }

  // Bytes arriving from `at` on, one per millisecond.
  void arrive(int64_t at, const Bytes& bytes);
  std::function<void(const Bytes& frame, int64_t now)> onRequest;
  std::vector<std::pair<int64_t, Bytes>> written;  // when, what

 private:
  ManualClock& clock_;
  std::mutex mutex_;
  std::deque<std::pair<int64_t, uint8_t>> input_;  // sorted by time
};

// Builds a device's response with `data`; `length` overrides the length byte;
// `corrupt` flips a CRC byte: 'h' header, 'd' first data packet, 'e' end packet.
Bytes makeResponse(uint16_t address, const Bytes& data, int length = -1, char corrupt = 0);

// A request frame as the library sends it.
Bytes makeRequest(uint16_t address, uint8_t command, const Bytes& params = {});

// Resets the library's settings and installs a fake channel with a recording
// clock; closes it and restores the real clock at the end.
class FakeLineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  EventLog log;
  std::shared_ptr<FakeTransport> transport;
  RecordingClock clock{log};
  int32_t handle = -1;
};

// A pseudo-terminal whose slave is mapped to COM `port` for the library; the
// test plays the device on the master side.
class PtyPeer {
 public:
  explicit PtyPeer(int32_t port);
  ~PtyPeer();
  const std::string& path() const { return path_; }
  // Reads a request frame written by the library (within `ms`).
  bool readRequest(Bytes& frame, int ms = 2000) { return readBytes(frame, 18, ms); }
  bool readBytes(Bytes& out, size_t count, int ms = 2000);
  void write(const Bytes& bytes);
  int master() const { return master_; }

 private:
  int master_ = -1;
  int slave_ = -1;  // kept open so the line survives the library's close
  std::string path_;
};

// Maps the given COM numbers to paths ("n=path;...") through the library.
void mapPorts(const std::string& text);

}  // namespace io4710::testing
