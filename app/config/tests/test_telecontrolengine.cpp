// The telecontrol command: its blocks with clamped hold times, both forms on
// the line, and an output held for its hold time on the simulator's clock.
#include <gtest/gtest.h>

#include <chrono>

#include "config/telecontrolengine.h"
#include "configline.h"
#include "core/messages.h"

using namespace morvell;
using namespace morvell::configtest;

namespace {

TTelecontrolStates States(std::array<bool, 4> on, std::array<double, 4> hold) {
  TTelecontrolStates s;
  s.on = on;
  s.hold = hold;
  return s;
}

// Expected five-byte form: byte 0 has bit i set when output i+1 is on, and bytes 1 to 4 are the
// four hold times.
struct BlockCase {
  const char* what;
  TTelecontrolStates states;
  std::array<uint8_t, 5> block;
};

}  // namespace

TEST(TelecontrolBlock, StatesAndHoldTimes) {
  // "clamped and truncated" traces 300 to 255, -1 to 0, 2.9 to 2 and 255.5 to 255; on/off true,
  // false, true, false gives mask 0x05.
  const BlockCase cases[] = {
      {"initial", States({true, true, true, true}, {2, 3, 4, 5}), {0x0F, 2, 3, 4, 5}},
      {"all cleared still sends the hold times", States({false, false, false, false}, {2, 3, 4, 5}), {0x00, 2, 3, 4, 5}},
      {"clamped and truncated", States({true, false, true, false}, {300, -1, 2.9, 255.5}), {0x05, 255, 0, 2, 255}},
      {"output 4 alone", States({false, false, false, true}, {0, 0, 0, 7}), {0x08, 0, 0, 0, 7}},
  };
  for (const BlockCase& c : cases) {
    EXPECT_EQ(TelecontrolBlock5(c.states), c.block) << c.what;
    // The eight-byte form repeats the same five bytes and must have byte 7 zero.
    const auto eight = TelecontrolBlock8(c.states);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(eight[i], c.block[i]) << c.what << " byte " << i;
    EXPECT_EQ(eight[7], 0) << c.what;
  }
}

using Telecontrol = ConfigLine;

TEST_F(Telecontrol, AnOutputStaysOnForItsHoldTime) {
  struct Case {
    int address;
    bool eight;
  };
  // The variant 0x17 device uses the five-byte form and the 0x18 device the eight-byte form.
  for (const Case c : {Case{kVariant17, false}, Case{kVariant18, true}}) {
    EXPECT_EQ(UsesEightByteTelecontrol(Identity(c.address)), c.eight);
    sim().clearRequests();
    // Outputs 1 and 3 are on with holds 3 and 6.7. The 6.7 truncates to 6 seconds, and outputs
    // that are off get no hold deadline even though hold times are sent.
    ASSERT_TRUE(SendTelecontrol(handle_, c.address, States({true, false, true, false}, {3, 9, 6.7, 1}), c.eight).ok);
    const auto requests = sim().requests();
    ASSERT_FALSE(requests.empty());
    const auto& r = requests.back();
    EXPECT_EQ(r.command, IO_CMD_SET_TELECONTROL);
    EXPECT_EQ(r.params[0], 0x05);
    if (c.eight) EXPECT_EQ(r.params[7], 0);
    sim().withTransducer(c.address, [&](auto& t) {
      EXPECT_EQ(t.status().telecontrol & 0x0F, 0x05);
      EXPECT_EQ(t.outputHeldUntil(0), r.when + std::chrono::seconds(3));
      EXPECT_EQ(t.outputHeldUntil(2), r.when + std::chrono::seconds(6));
      EXPECT_FALSE(t.outputHeldUntil(1));
    });
  }
}

TEST_F(Telecontrol, ASendTheLibraryRefusesIsATransferFailure) {
  // The command has no answer: only a channel that cannot carry it fails.
  const TEngineOutcome outcome =
      SendTelecontrol(IO4710_NO_CHANNEL, kVariant17, States({true, false, false, false}, {1, 0, 0, 0}), false);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{TextTransferFailed()});
}
