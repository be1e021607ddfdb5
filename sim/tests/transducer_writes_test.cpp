#include <gtest/gtest.h>

#include "devices/transducer/transducer.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

using transducer::Transducer;
constexpr uint8_t kWriteEnable = 1, kIdentityWrite = 4, kTelecontrol = 5, kIdentify = 8, kFactoryUnlock = 9;

// Command 5: byte 0 the outputs to switch on, bytes 1..4 their hold times
// in seconds, bytes 5..6 the guard word; an output goes off after its hold time.
TEST(Telecontrol, OutputsStayOnForTheirHoldTimeThenGoOff) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  h.exchange(c, 1, kTelecontrol, params({0x0B, 2, 9, 0, 4, 0xA5, 0x5A}));  // outputs 1, 2 and 4
  const LoggedRequest e = h.lastRequest();
  h.line().with<Transducer>(1, [&](Transducer& t) {
    EXPECT_EQ(t.status().telecontrol & 0x0F, 0x0B);
    EXPECT_EQ(t.status().telecontrolLatch & 0x0F, 0x0B);
    EXPECT_EQ(t.outputHeldUntil(0), e.when + std::chrono::seconds(2));
    EXPECT_FALSE(t.outputHeldUntil(2));
    const auto at = [&](int s) {
      return t.snapshot(e.when + std::chrono::seconds(s), transducer::Measurements::Clock::now()).status.telecontrol & 0x0F;
    };
    EXPECT_EQ(at(1), 0x0B);
    EXPECT_EQ(at(2), 0x0A);
    EXPECT_EQ(at(5), 0x02);
    EXPECT_EQ(at(9), 0x00);
  });
}

TEST(Telecontrol, AZeroHoldTimeOrAWrongGuardLeavesTheOutputOff) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  h.exchange(c, 1, kTelecontrol, params({0x01, 0, 0, 0, 0, 0xA5, 0x5A}));
  h.exchange(c, 1, kTelecontrol, params({0x02, 5, 5, 5, 5, 0x00, 0x5A}));
  h.line().with<Transducer>(1, [](Transducer& t) { EXPECT_EQ(t.status().telecontrol & 0x0F, 0); });
}

struct IdentityWriteCase {
  const char* name;
  uint8_t variant, version;
  bool factoryUnlock;
  std::array<uint8_t, kParamCount> p;
  Bytes identity;  // bytes 3, 4, 7, 8, 9 of the identity afterwards
};

class IdentityWrite : public ::testing::TestWithParam<IdentityWriteCase> {};

TEST_P(IdentityWrite, ShowsInTheIdentity) {
  const auto& s = GetParam();
  char seed[160];
  std::snprintf(seed, sizeof seed, "[transducer]\naddress = 1\nvariant = 0x%02X\nversion = %u\nserial = 0x0A0102\n",
                s.variant, s.version);
  Harness h(seed);
  auto c = h.client();
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  if (s.factoryUnlock) h.exchange(c, 1, kFactoryUnlock, u32Params(0x4D6F7276));
  h.exchange(c, 1, kIdentityWrite, s.p);
  const auto a = parseAnswer(h.exchange(c, 1, kIdentify));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ((Bytes{a.data[3], a.data[4], a.data[7], a.data[8], a.data[9]}), s.identity);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IdentityWrite,
    ::testing::Values(
        // Short form: serial low 16 bits, type, analog kind and curve; the guard in bytes 5..8.
        IdentityWriteCase{"short", 0x17, 11, false, {0xA0, 0x39, 0x30, 0x23, 0x19, 0x76, 0x72, 0x6F, 0x4D},
                          {0x23, 0x09, 0x00, 0x39, 0x30}},
        // Long form on long-serial firmware: sub-model and serial bits 16..23 too.
        IdentityWriteCase{"long", 0x18, 23, true, {0xA0, 0x39, 0x30, 0x23, 0x59, 0x07, 0, 0, 0},
                          {0x23, 0x59, 0x07, 0x39, 0x30}},
        // The long form without the factory unlock is refused.
        IdentityWriteCase{"long-locked", 0x18, 23, false, {0xA0, 0x39, 0x30, 0x23, 0x59, 0x07, 0, 0, 0},
                          {0x51, 0x00, 0x0A, 0x02, 0x01}},
        // Short-serial firmware does not take the long form.
        IdentityWriteCase{"long-on-short", 0x17, 11, true, {0xA0, 0x39, 0x30, 0x23, 0x59, 0x07, 0, 0, 0},
                          {0x51, 0x00, 0x0A, 0x02, 0x01}}),
    [](const auto& info) { return std::string(info.param.name) == "long-locked" ? "LongLocked"
                                  : std::string(info.param.name) == "long-on-short" ? "LongOnShort"
                                  : std::string(info.param.name) == "long" ? "Long" : "Short"; });

}  // namespace
}  // namespace morvell::sim::test
