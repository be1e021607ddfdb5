// A serial line kept in step: a late answer is never taken as the answer to
// the next request, on a line whose bytes arrive at times of a test clock.
#include <gtest/gtest.h>

#include <map>

#include "fake_line.h"
#include "io4710.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

// Devices that answer each request with ten bytes of its command code, each
// after the lateness listed for it (in the order of requests; the last one
// holds for the rest).
class LateDevices {
 public:
  void add(uint16_t address, std::vector<int64_t> lateness) { late_[address] = std::move(lateness); }
  void attach(TimedLine& line) {
    line.onRequest = [this, &line](const Bytes& frame, int64_t now) {
      const uint16_t address = static_cast<uint16_t>(frame[4] | frame[5] << 8);
      auto it = late_.find(address);
      if (it == late_.end()) return;
      auto& list = it->second;
      const int64_t late = list.front();
      if (list.size() > 1) list.erase(list.begin());
      line.arrive(now + late, makeResponse(address, Bytes(10, frame[6])));
    };
  }

 private:
  std::map<uint16_t, std::vector<int64_t>> late_;
};

class LineStep : public ::testing::Test {
 protected:
  void SetUp() override {
    errClear();
    platform::setClock(&clock);
    line = std::make_shared<TimedLine>(clock);
    OpenRequest r;
    r.port = 7;
    r.speed = 9600;
    handle = addChannel(r, line);
    ASSERT_NE(handle, -1);
    devices.attach(*line);
  }
  void TearDown() override {
    comCloseDevice(handle);
    platform::setClock(nullptr);
  }
  // Runs `command` at `address`; the first answer byte, or -1 on failure.
  int ask(uint16_t address, uint8_t command) {
    uint8_t out[10] = {};
    return ipcCmdRun(handle, address, command, nullptr, out, 10, 0, 0) == 1 ? out[0] : -1;
  }

  EventLog log;
  ManualClock clock{log};
  std::shared_ptr<TimedLine> line;
  LateDevices devices;
  int32_t handle = -1;
};

}  // namespace

// The clock window reads the current time and then the power-on time, both
// answers of the same size from the same device: a device that answers the
// first too late must not have that answer taken for the second.
TEST_F(LineStep, LateAnswerOfTheSameDeviceIsWaitedOut) {
  struct Case {
    int64_t late;
    int first;  // what the first request gets
  } cases[] = {
      {20, 0x21},   // in time
      {300, -1},    // lands between the two exchanges
      {400, -1},    // would land in the second exchange
      {480, -1},    // late into the wait, which then starts again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.late);
    devices.add(5, {c.late, 20});
    EXPECT_EQ(ask(5, 0x21), c.first);
    EXPECT_EQ(ask(5, 0x22), 0x22);
    EXPECT_EQ(ask(5, 0x23), 0x23);
    clock.now += 5000;  // the line quiet before the next case
  }
}

// A late answer from another device arriving during an exchange is dropped,
// and the exchange still takes its own device's answer.
TEST_F(LineStep, ForeignLateAnswerIsDroppedAndTheRightOneTaken) {
  devices.add(5, {400});
  devices.add(6, {150});
  EXPECT_EQ(ask(5, 0x21), -1);
  const int64_t before = clock.now;
  EXPECT_EQ(ask(6, 0x31), 0x31);
  // No wait before asking another device: device 5's answer came in the middle.
  EXPECT_LT(clock.now - before, 400);
}

// A search over silent addresses sends each request at once: only a device
// that failed is waited for, and only when it is asked again.
TEST_F(LineStep, SilentAddressesCostNoWait) {
  int64_t spent[2] = {};
  for (int round = 0; round < 2; ++round) {
    const int64_t start = clock.now;
    for (uint16_t a = 1; a <= 4; ++a) EXPECT_EQ(ask(a, 0x08), -1);
    spent[round] = clock.now - start;
  }
  EXPECT_EQ(spent[0], spent[1]);
  // Asking the last failed address again waits one quiet read time-out first.
  const int64_t start = clock.now;
  EXPECT_EQ(ask(4, 0x08), -1);
  EXPECT_EQ(clock.now - start, spent[0] / 4 + line->readConstantMs());
}
