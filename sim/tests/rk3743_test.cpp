// The simulated RK3743: inputs, counters, outputs with the guard word and
// hold times, status, fixation and its snapshot, the packed-time clock, the
// journal masks and the contact-noise block.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "harness.h"
#include "line/faults.h"

namespace morvell::sim::test {
namespace {

// Command 1 with code 0xA5 enables writes and command 6 presents a password; setting commands
// below are refused without them.
constexpr uint8_t kWriteEnable = 1, kPresentPassword = 6;
constexpr uint8_t kWriteEnableCode = 0xA5;
// The output command must carry 0x5AA5 in parameter bytes 3 and 4, low byte first, or it changes
// nothing.
constexpr uint8_t kGuardLo = 0xA5, kGuardHi = 0x5A;  // telecontrol guard 0x5AA5

// Sends the command to address 1 and returns the answer's data, naming the command if the answer
// does not parse.
Bytes dataOf(Harness& h, RawClient& c, uint8_t command, std::array<uint8_t, kParamCount> p = {}) {
  const ParsedAnswer a = parseAnswer(h.exchange(c, 1, command, p));
  EXPECT_TRUE(a.valid) << "command " << int(command);
  return a.data;
}

const char* kSeed =
    "[rk3743]\naddress = 1\ninputs = 0x25\ncounter1 = 1\ncounter6 = 0x06050403\nstatus = 0x81\n"
    "password1 = 77\n";

TEST(Rk3743, InputsCountersAndStatus) {
  Harness h(kSeed);
  auto c = h.client();
  const Bytes in = dataOf(h, c, 98);
  ASSERT_EQ(in.size(), 10u);
  EXPECT_EQ(in[0], 0x25);
  EXPECT_EQ(in[9], 0x81);
  // Command 89 clears the status byte, so 0x81 reads back as zero.
  h.exchange(c, 1, 89);
  EXPECT_EQ(dataOf(h, c, 98)[9], 0x00);
  // Command 96 returns six 4-byte counters, counter 1 first, each low byte first: 0x06050403 reads
  // as 3, 4, 5, 6.
  EXPECT_EQ(dataOf(h, c, 96), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 5, 6}));

  // 97 wants the write enable and password 1, and byte 0 = 255.
  h.exchange(c, 1, 97, params({255}));
  EXPECT_EQ(h.lastRequest().refusedBy, 1);
  for (uint8_t first : {uint8_t{1}, uint8_t{255}}) {
    h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
    h.exchange(c, 1, kPresentPassword, params({77, 0, 0, 0, 1}));
    h.exchange(c, 1, 97, params({first}));
    EXPECT_EQ(h.lastRequest().refusedBy, 0);
    // Byte 0 = 255 resets counter 1 to 0; byte 0 = 1 leaves it at 1.
    EXPECT_EQ(dataOf(h, c, 96)[0], first == 255 ? 0 : 1);
  }
}

TEST(Rk3743, OutputsTakeTheGuardAndHoldTimes) {
  Harness h(kSeed);
  auto c = h.client();
  struct Case {
    std::array<uint8_t, kParamCount> p;
    uint8_t outputs;  // read at once
  } cases[] = {
      {params({0x81, 0x00, 0x00, kGuardLo, kGuardHi}), 0x02},  // output 2 on, no hold
      {params({0x80, 0x00, 0x00, kGuardLo, kGuardHi}), 0x03},  // output 1 on
      {params({0x01, 0x00, 0x00, kGuardLo, kGuardHi}), 0x01},  // output 2 off
      {params({0x82, 0x00, 0x00, 0x00, 0x00}), 0x01},          // no guard: nothing
      {params({0x82, 0x60, 0xEA, kGuardLo, kGuardHi}), 0x05},  // output 3 on for a minute
      {params({0x82, 0x01, 0x00, kGuardLo, kGuardHi}), 0x01},  // for 1 ms: off by the next request
  };
  // Each case starts from the outputs left by the one before. Byte 0 of the command 81 answer has
  // one bit per output, bit 0 for output 1. Bytes 1 and 2 give a hold time in ms, low byte first:
  // 0x60 0xEA is 60000 ms, while a 1 ms hold has lapsed by the read, so output 3 is off again.
  for (const Case& k : cases) {
    h.exchange(c, 1, 129, k.p);
    // Past the shortest hold time, however fast the next request follows.
    if (k.p[1] == 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(dataOf(h, c, 81)[0], k.outputs) << int(k.p[0]);
  }
}

TEST(Rk3743, FixationSnapshotHasTheCountersLastFirst) {
  Harness h(kSeed);
  auto c = h.client();
  h.exchange(c, 1, 129, params({0x80, 0, 0, kGuardLo, kGuardHi}));
  // Only parameter byte 7 of command 22 takes the snapshot; until then command 132 answers 33 zero
  // bytes.
  h.exchange(c, 1, 22, params({0, 0, 0, 0, 1}));  // byte 4 is not the fixation's
  EXPECT_EQ(dataOf(h, c, 132), Bytes(33, 0));
  h.exchange(c, 1, 22, params({0, 0, 0, 0, 0, 0, 0, 1}));
  const Bytes fixed = dataOf(h, c, 132);
  ASSERT_EQ(fixed.size(), 33u);
  // The snapshot lists counter 6 at bytes 7 to 10 down to counter 1 at bytes 27 to 30, then the
  // inputs and the outputs.
  EXPECT_EQ(Bytes(fixed.begin() + 7, fixed.begin() + 11), (Bytes{3, 4, 5, 6}));   // counter 6
  EXPECT_EQ(Bytes(fixed.begin() + 27, fixed.begin() + 31), (Bytes{1, 0, 0, 0}));  // counter 1
  EXPECT_EQ(fixed[31], 0x25);
  EXPECT_EQ(fixed[32], 0x01);
  EXPECT_EQ(fixed[6], dataOf(h, c, 56)[6]) << "stamped with the module's clock";
}

TEST(Rk3743, ClockSetAndTheThreeTimes) {
  Harness h(std::string(kSeed) + "power_on = 10 27 1E 0C 85 03 18\n");
  auto c = h.client();
  // 5 March 2030 10:20:30.000 local time.
  h.exchange(c, 1, 55, params({0x30, 0x75, 20, 10, 5, 3, 30}));
  // The first two bytes are milliseconds within the minute, low byte first: 0x7530 is 30000 ms, so
  // the read-back must stay under 32000, which allows 2 s for the exchange.
  const Bytes now = dataOf(h, c, 56, params({0}));
  ASSERT_EQ(now.size(), 10u);
  EXPECT_EQ(Bytes(now.begin() + 2, now.begin() + 4), (Bytes{20, 10}));
  EXPECT_EQ(Bytes(now.begin() + 5, now.begin() + 7), (Bytes{3, 30}));
  // Byte 4 packs the day in its low 5 bits and the weekday in its top 3, a Tuesday reading as 2.
  EXPECT_EQ(now[4] & 0x1F, 5);
  EXPECT_EQ(now[4] >> 5, 2) << "a Tuesday";
  EXPECT_LT(now[0] | now[1] << 8, 32000) << "within the slack of the exchange";
  const Bytes on = dataOf(h, c, 56, params({1}));
  // Selector 1 returns the seeded power-on time unchanged.
  EXPECT_EQ(Bytes(on.begin(), on.begin() + 7), (Bytes{0x10, 0x27, 0x1E, 0x0C, 0x85, 0x03, 0x18}));
  EXPECT_EQ(dataOf(h, c, 56, params({2})).size(), 10u);
  // Selector 2 gives a third 10-byte time; selector 3 is none of them and gets no answer.
  EXPECT_TRUE(h.exchange(c, 1, 56, params({3})).empty());
}

TEST(Rk3743, JournalMasksAndTheWriteFilter) {
  Harness h(kSeed);
  auto c = h.client();
  h.exchange(c, 1, 131, params({0, 0x15}));
  EXPECT_EQ(h.lastRequest().refusedBy, 1) << "needs the write enable";
  for (uint8_t kind : {uint8_t{0}, uint8_t{1}}) {
    h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
    h.exchange(c, 1, 131, params({kind, static_cast<uint8_t>(0x10 + kind)}));
  }
  // Command 131 writes byte 1 into the journal mask chosen by byte 0; command 134 reads that mask
  // back first in 10 bytes.
  EXPECT_EQ(dataOf(h, c, 134, params({0})), (Bytes{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(dataOf(h, c, 134, params({1}))[0], 0x11);

  std::string error;
  const auto fault = parseFault("alter-write field=masks at=1 bytes=01", error);
  ASSERT_TRUE(fault) << error;
  // The alter-write fault rewrites what the next mask write stores, putting 01 at offset 1, so
  // writing 0x07 reads back as 07 01.
  ASSERT_TRUE(h.line().injectFault(1, *fault));
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  h.exchange(c, 1, 131, params({0, 0x07}));
  EXPECT_EQ(dataOf(h, c, 134, params({0})), (Bytes{0x07, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Rk3743, ContactNoiseBlockOfModuleProduction) {
  Harness h(kSeed);
  auto c = h.client();
  // The default noise block has eight values of 20 and a trailing zero byte.
  EXPECT_EQ(dataOf(h, c, 100), (Bytes{20, 20, 20, 20, 20, 20, 20, 20, 0}));
  h.exchange(c, 1, 99, params({7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(h.lastRequest().refusedBy, 1) << "needs the write enable";
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  h.exchange(c, 1, 99, params({7, 7, 7, 7, 7, 7}));
  // Command 99 writes the first six values, and the two after them then read zero.
  EXPECT_EQ(dataOf(h, c, 100), (Bytes{7, 7, 7, 7, 7, 7, 0, 0, 0}));
}

TEST(Rk3742, JournalMaskWriteFilter) {
  Harness h("[rk3742]\naddress = 1\nsoftware = 242\n");
  auto c = h.client();
  std::string error;
  // The journal_mask fault replaces the stored byte, so writing 0x05 with command 117 reads back
  // as 0x04 through command 118.
  const auto fault = parseFault("alter-write field=journal_mask bytes=04", error);
  ASSERT_TRUE(fault) << error;
  ASSERT_TRUE(h.line().injectFault(1, *fault));
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  h.exchange(c, 1, 117, params({0x05}));
  EXPECT_EQ(dataOf(h, c, 118)[0], 0x04);
}

}  // namespace
}  // namespace morvell::sim::test
