// Presence probes and the speed sweep over a line whose device answers only
// at its own speed.
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <vector>

#include "channel_table.h"
#include "fake_line.h"
#include "io4710.h"
#include "runner_timing.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

// A device that answers every request with `reply` while the line runs at its speed.
class SpeedDevice final : public platform::Transport {
 public:
  // A reply is queued only if the line speed at the moment of the write equals deviceSpeed, which
  // is how a probe at the wrong speed meets silence.
  SpeedDevice(uint32_t deviceSpeed, Bytes reply) : deviceSpeed_(deviceSpeed), reply_(std::move(reply)) {}

  // Every write is recorded with the speed in force, so tests can check both which requests went
  // out and at what speed.
  size_t write(const uint8_t* data, size_t length) override {
    std::lock_guard lock(mutex_);
    writes.emplace_back(data, data + length);
    writeSpeeds.push_back(speed_);
    // The reply is queued again on every matching write, so repeated probes each get an answer.
    if (speed_ == deviceSpeed_) pending_.insert(pending_.end(), reply_.begin(), reply_.end());
    return length;
  }
  // Returns whatever is queued up to `length`, and 0 when nothing is pending, which reads as a
  // silent line.
  size_t read(uint8_t* buffer, size_t length) override {
    std::lock_guard lock(mutex_);
    const size_t n = std::min(length, pending_.size());
    for (size_t i = 0; i < n; ++i) {
      buffer[i] = pending_.front();
      pending_.pop_front();
    }
    return n;
  }
  void purge() override {
    std::lock_guard lock(mutex_);
    pending_.clear();
  }
  bool setSpeed(uint32_t s) override {
    speed_ = s;
    return true;
  }
  uint32_t speed() const override { return speed_; }
  bool isSerial() const override { return true; }

  std::vector<Bytes> writes;
  std::vector<uint32_t> writeSpeeds;

 private:
  std::mutex mutex_;
  uint32_t deviceSpeed_;
  Bytes reply_;
  std::deque<uint8_t> pending_;
  // Starts at 4800, the same speed open() asks for, so a channel and device set to 4800 are in
  // step from the start.
  uint32_t speed_ = 4800;
};

const Bytes kIdentity = {0x47, 0x10, 0x17, 0x53, 0x19, 0x0B, 0x00, 0x00, 0x39, 0x30};

class Probes : public ::testing::Test {
 protected:
  // Installs the recording clock before the channel exists, so any pause the library takes lands
  // in `log`. A network channel also needs a pipe path.
  void open(uint32_t deviceSpeed, Bytes reply, int32_t canalMode = IO_CANAL_DIRECT) {
    device = std::make_shared<SpeedDevice>(deviceSpeed, std::move(reply));
    platform::setClock(&clock);
    OpenRequest r;
    r.port = 9;
    r.speed = 4800;
    r.canalMode = canalMode;
    if (canalMode == IO_CANAL_NETWORK) r.path = "\\\\probe-host\\pipe\\Morvell";
    handle = addChannel(r, device);
    ASSERT_NE(handle, -1);
  }
  // Unsets the clock so later tests do not use a log that is about to be destroyed.
  void TearDown() override {
    comCloseDevice(handle);
    platform::setClock(nullptr);
  }

  EventLog log;
  RecordingClock clock{log};
  std::shared_ptr<SpeedDevice> device;
  int32_t handle = -1;
};

// Raw probes count any byte as a device, even a single 0x42. comCheckDevice addresses 0xFF, and
// the address form uses the given address. The empty log shows that neither probe paused.
TEST_F(Probes, AnyByteCountsAsADevice) {
  open(4800, {0x42});  // a garbled answer still counts
  EXPECT_EQ(comCheckDevice(handle), 1);
  ASSERT_EQ(device->writes.size(), 1u);
  EXPECT_EQ(device->writes[0], makeRequest(0xFF, 8));
  EXPECT_EQ(comCheckDeviceByAddress(handle, 0x31), 1);
  EXPECT_EQ(device->writes[1], makeRequest(0x31, 8));
  EXPECT_TRUE(log.events().empty());  // no pauses
}

// The device runs at 2400 while the channel is at 4800, so the single request meets silence.
TEST_F(Probes, SilentLineIsNoDevice) {
  open(2400, makeResponse(1, kIdentity));
  EXPECT_EQ(comCheckDevice(handle), 0);
  EXPECT_EQ(device->writes.size(), 1u);
}

// With an answer, keep 1 leaves the channel at the probed speed, while keep 0 or 2 goes back to
// 4800. Without an answer the old speed always comes back. The last write is always made at the
// probed speed.
TEST_F(Probes, SpeedProbeKeepsOrRestores) {
  struct Case {
    uint32_t speed;
    int32_t keep;
    int32_t result;
    uint32_t after;
  };
  const Case cases[] = {
      {2400, 1, 1, 2400}, {2400, 0, 1, 4800}, {9600, 1, 0, 4800}, {9600, 0, 0, 4800}, {2400, 2, 1, 4800},
  };
  open(2400, makeResponse(1, kIdentity));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << " keep " << c.keep);
    ASSERT_EQ(comSetSpeed(handle, 4800), 1);
    EXPECT_EQ(comCheckDeviceSpeed(handle, c.speed, c.keep), c.result);
    EXPECT_EQ(comGetSpeed(handle), c.after);
    EXPECT_EQ(device->writeSpeeds.back(), c.speed);
  }
}

// The sweep order is fixed and puts 2400 last, so a device there costs eight requests. `found`
// gets the answering speed, and the channel returns to 4800 afterwards.
TEST_F(Probes, SweepFindsTheDeviceAtTheLastSpeedAndRestores) {
  open(2400, makeResponse(1, kIdentity));
  uint32_t found = 77;
  ASSERT_EQ(comCheckDeviceAllSpeed(handle, &found), 1);
  EXPECT_EQ(found, 2400u);
  EXPECT_EQ(device->writeSpeeds, (std::vector<uint32_t>{9600, 19200, 57600, 115200, 4800, 38400, 1200, 2400}));
  EXPECT_EQ(comGetSpeed(handle), 4800u);
}

// The sweep ends at the first speed that answers: a device at 57600 sees only three requests, and
// the address form sends its own address.
TEST_F(Probes, SweepStopsAtTheFirstSpeedThatAnswers) {
  open(57600, makeResponse(1, kIdentity));
  uint32_t found = 0;
  ASSERT_EQ(comCheckDeviceAllSpeedByAddress(handle, 0x12, &found), 1);
  EXPECT_EQ(found, 57600u);
  EXPECT_EQ(device->writeSpeeds, (std::vector<uint32_t>{9600, 19200, 57600}));
  EXPECT_EQ(device->writes.back(), makeRequest(0x12, 8));
  EXPECT_EQ(comGetSpeed(handle), 4800u);
}

// 300 is not in the sweep, so all eight speeds are tried, `found` is cleared to 0 and the speed is
// restored.
TEST_F(Probes, SweepOnASilentLineTriesEverySpeed) {
  open(300, makeResponse(1, kIdentity));
  uint32_t found = 77;
  EXPECT_EQ(comCheckDeviceAllSpeed(handle, &found), 0);
  EXPECT_EQ(found, 0u);
  EXPECT_EQ(device->writes.size(), 8u);
  EXPECT_EQ(comGetSpeed(handle), 4800u);
}

// After the speed is found, a request built with 3 goes to 0xFF at that speed, and the address
// comes from the frame addressed 0x2A.
TEST_F(Probes, SingleDeviceAddressAtTheSpeedFound) {
  open(19200, makeResponse(0x2A, Bytes(10, 0)));
  uint32_t found = 0;
  int32_t single = 0;
  uint16_t address = 0;
  ASSERT_EQ(comCheckDeviceAllSpeedSingle(handle, &found, &single, &address), 1);
  EXPECT_EQ(found, 19200u);
  EXPECT_EQ(single, 1);
  EXPECT_EQ(address, 0x2A);
  EXPECT_EQ(device->writes.back(), makeRequest(0xFF, 3));
  EXPECT_EQ(device->writeSpeeds.back(), 19200u);
  EXPECT_EQ(comGetSpeed(handle), 4800u);
}

// On failure `found` and `single` are cleared, but `address` keeps the caller's 5.
TEST_F(Probes, SingleDeviceNotFound) {
  open(300, {});
  uint32_t found = 5;
  int32_t single = 5;
  uint16_t address = 5;
  EXPECT_EQ(comCheckDeviceAllSpeedSingle(handle, &found, &single, &address), 0);
  EXPECT_EQ(found, 0u);
  EXPECT_EQ(single, 0);
  EXPECT_EQ(address, 5);
}

// comWaitEvent takes the channel lock as another exchange would. With the wait cut to 1 ms, each
// probe gives up with 0 before writing. After comSetEvent and the default wait are restored, the
// probe works again.
TEST_F(Probes, ProbeWaitsForTheChannelLock) {
  open(4800, {0x42});
  ASSERT_EQ(comWaitEvent(handle, 0), 0);  // another exchange holds the channel
  setLockWaitMs(1);
  uint32_t found = 0;
  EXPECT_EQ(comCheckDevice(handle), 0);
  EXPECT_EQ(comCheckDeviceSpeed(handle, 4800, 1), 0);
  EXPECT_EQ(comCheckDeviceAllSpeed(handle, &found), 0);
  EXPECT_TRUE(device->writes.empty());
  comSetEvent(handle);
  setLockWaitMs(kLockWaitMs);
  EXPECT_EQ(comCheckDevice(handle), 1);
}

// A network channel refuses the raw probe and returns 0 without sending anything.
TEST_F(Probes, NoRawProbeOnANetworkChannel) {
  open(4800, {0x42}, IO_CANAL_NETWORK);
  EXPECT_EQ(comCheckDevice(handle), 0);
  EXPECT_TRUE(device->writes.empty());
}

}  // namespace
