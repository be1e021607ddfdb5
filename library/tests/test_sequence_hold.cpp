// Held sequences: an operation of several exchanges keeps the channel from
// its first command to its last; another thread's command waits meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "fake_line.h"
#include "io4710.h"
#include "runner_timing.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

// A clock that, at every pause, lets another thread try a command on the
// channel (with a lock wait of 1 ms) and counts the ones that got through.
class IntrudingClock final : public platform::Clock {
 public:
  IntrudingClock(EventLog& log, int32_t& handle) : log_(log), handle_(handle) {}
  void sleepMs(int32_t ms) override {
    log_.add({LineEvent::Sleep, {}, ms});
    intrude();
  }
  void intrude() {
    std::thread other([this] {
      if (ipcCmdRun(handle_, 9, IO_CMD_FIX_DATA, nullptr, nullptr, 0, 0, 0) == 1) ++intruded;
    });
    other.join();
  }
  std::atomic<int> intruded{0};

 private:
  EventLog& log_;
  int32_t& handle_;
};

class SequenceHolds : public FakeLineTest {
 protected:
  void SetUp() override {
    FakeLineTest::SetUp();
    platform::setClock(&intruder);
    setLockWaitMs(1);
  }
  void TearDown() override {
    setLockWaitMs(kLockWaitMs);
    platform::setClock(&clock);
    FakeLineTest::TearDown();
  }
  IntrudingClock intruder{log, handle};
};

TEST_F(SequenceHolds, NoOtherCommandRunsInsideAMultiStepOperation) {
  uint8_t block[IO_SETPOINT_BLOCK_SIZE] = {};
  const int16_t zones[12] = {};
  struct Case {
    const char* what;
    std::function<int32_t()> run;
    int answers;  // 10-byte answers the device gives (address 9)
  } cases[] = {
      {"line speed of the devices, then of the port", [&] { return ipcSetCanalSpeed(handle, 19200, 0); }, 0},
      {"speed change and its settling", [&] { return ipcSetSpeed(handle, 9, 19200, 0); }, 0},
      {"address change and its confirmation", [&] { return ipcChangeAddress(handle, 9, 9); }, 2},
      {"setpoints part by part", [&] { return ipcSetStatus(handle, 9, 2, 0x1234, block); }, 0},
      {"tariff zones month by month", [&] { return ipcSetTaxZone(handle, 9, zones); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    intruder.intruded = 0;
    for (int i = 0; i < c.answers; ++i) transport->feed(makeResponse(9, Bytes(10, 9)));
    EXPECT_EQ(c.run(), 1);
    EXPECT_EQ(intruder.intruded, 0);
  }
  // Outside a sequence the channel is free between commands.
  intruder.intrude();
  EXPECT_EQ(intruder.intruded, 1);
}

// A window's own sequence: a write and its read-back under one hold, the
// library's operations inside it included.
TEST_F(SequenceHolds, WindowSequenceRunsUnderOneHold) {
  struct Steps {
    IntrudingClock* clock;
    int calls = 0;
    static int32_t run(void* user, io_handle_t h) {
      auto* s = static_cast<Steps*>(user);
      ++s->calls;
      if (!ipcCmdRun(h, 9, IO_CMD_FIX_DATA, nullptr, nullptr, 0, 0, 0)) return 0;
      s->clock->intrude();  // between the window's commands
      uint16_t address = 0;
      return ipcGetAddress(h, 9, &address) && address == 9 ? 7 : 0;
    }
  } steps{&intruder};
  transport->feed(makeResponse(9, Bytes(10, 0)));
  EXPECT_EQ(ipcRunHeld(handle, &Steps::run, &steps), 7);
  EXPECT_EQ(steps.calls, 1);
  EXPECT_EQ(intruder.intruded, 0);

  // Another thread holding the channel: the sequence does not start.
  std::atomic<bool> holding{false}, release{false};
  std::pair<std::atomic<bool>*, std::atomic<bool>*> flags{&holding, &release};
  std::thread holder([&] {
    ipcRunHeld(
        handle,
        [](void* user, io_handle_t) -> int32_t {
          auto* flags = static_cast<std::pair<std::atomic<bool>*, std::atomic<bool>*>*>(user);
          flags->first->store(true);
          while (!flags->second->load()) std::this_thread::yield();
          return 1;
        },
        &flags);
  });
  while (!holding.load()) std::this_thread::yield();
  EXPECT_EQ(ipcRunHeld(handle, &Steps::run, &steps), 0);
  EXPECT_EQ(steps.calls, 1);
  release = true;
  holder.join();
  EXPECT_EQ(ipcRunHeld(-5, &Steps::run, &steps), 0);
}

}  // namespace
