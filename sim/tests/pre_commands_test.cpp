/*
 * Checks which pre-commands a simulated transducer needs before it applies a write. Each
 * parameterised case replays a list of Steps and then sends one write: an address change, a
 * setpoint or a speed. It then checks both the device state and the refusedBy count of the last
 * request. The other tests cover a seed-chosen write-enable code, a broadcast write enable, and
 * the hidden clear, which wipes both passwords.
 */
#include <gtest/gtest.h>

#include <vector>

#include "devices/transducer/transducer.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

// Command numbers used by the steps; 2, 18, 21 and 24 are the writes under test.
constexpr uint8_t kWriteEnable = 1, kPassword = 6, kFactoryUnlock = 9, kReadData = 7;

struct Step {
  uint8_t command;
  std::array<uint8_t, kParamCount> params;
};

Step writeEnable(uint8_t code = 0xA5) { return {kWriteEnable, params({code})}; }
// The password goes low byte first in bytes 0 to 3, and byte 4 picks which of the two passwords it
// is checked against.
Step password(uint32_t value, uint8_t kind) {
  auto p = u32Params(value);
  p[4] = kind;
  return {kPassword, p};
}
Step unlock(uint32_t word = 0x4D6F7276) { return {kFactoryUnlock, u32Params(word)}; }
// A plain read placed between the write enable and the write, to show that the enable does not
// outlast it.
Step readData() { return {kReadData, u32Params(0x80)}; }

enum class Write { Address, Setpoint, Speed };

struct GateCase {
  const char* name;
  std::vector<Step> before;
  Write write;
  bool applied;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class PreCommandGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(PreCommandGate, WriteIsAppliedOnlyWithItsPreCommands) {
  const auto p = GetParam();
  Harness h("[transducer]\naddress = 1\nvariant = 0x17\npassword0 = 0x11223344\npassword1 = 77\n");
  auto c = h.client();
  // Steps go in list order, and order matters: a read between the enable and the write cancels the
  // enable.
  for (const auto& s : p.before) h.exchange(c, 1, s.command, s.params);
  switch (p.write) {
    case Write::Address: h.exchange(c, 1, 2, params({1, 0, 0x33, 0})); break;
    case Write::Setpoint: h.exchange(c, 1, 18, params({0, 0xBE, 0xEF})); break;
    case Write::Speed: h.exchange(c, 1, 21, params({0x12, 0})); break;
  }
  // An applied address write moves the transducer to 0x33, so it must be looked up there;
  // otherwise it is still at 1.
  const uint16_t address = p.write == Write::Address && p.applied ? 0x33 : 1;
  // with() returns false when no transducer is at that address, which would mean the address write
  // went wrong.
  ASSERT_TRUE(h.line().with<transducer::Transducer>(address, [&](transducer::Transducer& t) {
    if (p.write == Write::Setpoint) {
      EXPECT_EQ(t.setpoints()[0] == 0xBE && t.setpoints()[1] == 0xEF, p.applied);
    }
    if (p.write == Write::Speed) {
      // Speed code 0x12 gives 57600 baud, and the seeded line stays at 9600 when the write is
      // refused.
      EXPECT_EQ(t.speed(), p.applied ? 57600u : 9600u);
    }
  }));
  // A refused write is counted once against the only device on the line.
  EXPECT_EQ(h.lastRequest().refusedBy, p.applied ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreCommandGate,
    ::testing::Values(
        GateCase{"address_without_write_enable", {}, Write::Address, false},
        GateCase{"address_with_write_enable", {writeEnable()}, Write::Address, true},
        GateCase{"address_with_wrong_code", {writeEnable(0x5A)}, Write::Address, false},
        GateCase{"write_enable_used_up_by_a_read", {writeEnable(), readData()}, Write::Address, false},
        GateCase{"address_with_everything", {writeEnable(), unlock(), password(0x11223344, 0)}, Write::Address,
                 true},
        GateCase{"speed_without_write_enable", {}, Write::Speed, false},
        GateCase{"speed_with_write_enable", {writeEnable()}, Write::Speed, true},
        GateCase{"setpoint_with_write_enable_only", {writeEnable()}, Write::Setpoint, false},
        GateCase{"setpoint_with_password", {writeEnable(), password(0x11223344, 0)}, Write::Setpoint, true},
        GateCase{"setpoint_with_wrong_password", {writeEnable(), password(0x11223345, 0)}, Write::Setpoint, false},
        GateCase{"setpoint_with_password_of_the_other_kind", {writeEnable(), password(0x11223344, 1)},
                 Write::Setpoint, false},
        GateCase{"setpoint_without_write_enable", {password(0x11223344, 0)}, Write::Setpoint, false}));

TEST(PreCommandGate, SeedCanChangeTheWriteEnableCode) {
  Harness h("[firmware]\nwrite_enable = 0x42\n[transducer]\naddress = 1\n");
  auto c = h.client();
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  // With the seed's code at 0x42, the 0xA5 enable no longer counts, so this move to 2 is refused
  // and the device stays at 1.
  h.exchange(c, 1, 2, params({1, 0, 2, 0}));
  EXPECT_TRUE(h.line().withDevice(1, [](Device&) {}));
  h.exchange(c, 1, kWriteEnable, params({0x42}));
  h.exchange(c, 1, 2, params({1, 0, 2, 0}));
  EXPECT_TRUE(h.line().withDevice(2, [](Device&) {}));
}

TEST(PreCommandGate, BroadcastWriteEnableReachesEveryDevice) {
  Harness h("[transducer]\naddress = 1\n[transducer]\naddress = 2\n");
  auto c = h.client();
  h.exchange(c, kBroadcastAddress, kWriteEnable, params({0xA5}));
  h.exchange(c, kBroadcastAddress, 21, params({0x11, 0}));
  // Speed code 0x11 gives 38400 baud on both transducers, so the broadcast enable and the
  // broadcast write reached each of them.
  for (uint16_t a : {1, 2}) h.line().withDevice(a, [](Device& d) { EXPECT_EQ(d.speed(), 38400u); });
}

TEST(PreCommandGate, HiddenClearNeedsWriteEnableAndTheClearCode) {
  Harness h("[transducer]\naddress = 1\npassword0 = 5\npassword1 = 6\n");
  auto c = h.client();
  h.exchange(c, 1, 24, params({0xD2, 0xC3, 0x81, 0x7E}));  // no write enable
  h.line().withDevice(1, [](Device& d) { EXPECT_EQ(d.password(0), 5u); });
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  h.exchange(c, 1, 24, params({0xD2, 0xC3, 0x80, 0x7E}));  // wrong clear code
  h.line().withDevice(1, [](Device& d) { EXPECT_EQ(d.password(0), 5u); });
  // Sent again before the last try, because the refused attempt may have used up the first enable,
  // as a read does in the gate cases.
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  h.exchange(c, 1, 24, params({0xD2, 0xC3, 0x81, 0x7E}));
  h.line().withDevice(1, [](Device& d) {
    EXPECT_EQ(d.password(0), 0u);
    EXPECT_EQ(d.password(1), 0u);
  });
}

}  // namespace
}  // namespace morvell::sim::test
