#pragma once
// A channel to a simulated line for the operation tests: the library's
// pauses are recorded instead of slept, and the request log reads as the
// sequence of commands the device took.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "io4710.h"
#include "platform/clock.h"
#include "sim_line.h"

namespace io4710::testing {

class PauseLog final : public platform::Clock {
 public:
  void sleepMs(int32_t ms) override { pauses.push_back(ms); }
  std::vector<int32_t> pauses;
};

// (command, parameter byte 0): the request log without the pre-commands 1
// and 6, which every write checks by itself being taken.
using Step = std::pair<int, int>;

class SimChannelTest : public morvell::sim::testing::SimLineTest {
 protected:
  void SetUp() override {
    SimLineTest::SetUp();
    platform::setClock(&clock);
    handle = comOpenDevice(sim().comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    ASSERT_NE(handle, IO4710_NO_CHANNEL);
    sim().clearRequests();
  }
  void TearDown() override {
    comCloseDevice(handle);
    platform::setClock(nullptr);
    SimLineTest::TearDown();
  }

  // Ordinary requests served since the last clearRequests(), once `expected`
  // of them are in the log (the last answer may still be on its way there);
  // every one was taken (none refused for a missing pre-command).
  std::vector<Step> steps(size_t expected) {
    for (;;) {
      const auto log = sim().requests();
      std::vector<Step> out;
      for (const auto& r : log)
        if (r.command != 1 && r.command != 6) out.emplace_back(r.command, r.params[0]);
      if (out.size() >= expected || !sim().waitForRequests(log.size() + 1, std::chrono::seconds(2))) {
        for (const auto& r : log) EXPECT_EQ(r.refusedBy, 0) << "command " << int{r.command} << " refused";
        return out;
      }
    }
  }

  // A write expects no answer: the library is done with it once it is on
  // the line. A read behind it returns only after the device took the write.
  void barrier(int32_t address = 1) {
    TSensorSeason season;
    ASSERT_EQ(ipcGetSeason(handle, address, &season), 1);
  }

  // Empties the request log once everything sent so far is in it (an entry
  // appears once its answer is written, which may be after the library has
  // its answer).
  void freshLog(int32_t address = 1) {
    barrier(address);
    for (auto log = sim().requests(); log.empty() || log.back().command != kBarrierCommand; log = sim().requests())
      if (!sim().waitForRequests(log.size() + 1, std::chrono::seconds(2))) break;
    sim().clearRequests();
  }
  static constexpr uint8_t kBarrierCommand = 26;  // read the season block

  template <typename F>
  void device(F&& f, uint16_t address = 1) {
    sim().withTransducer(address, std::forward<F>(f));
  }

  PauseLog clock;
  io_handle_t handle = IO4710_NO_CHANNEL;
};

}  // namespace io4710::testing
