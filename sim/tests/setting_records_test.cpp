// The freely typed setpoints on the line: whole records written by commands
// 18 and 46 behind the write enable and the setpoint password, read one at a
// time by command 28; command 28 stays the tariff zone read on firmware
// without records; the RK3743's alarm clocks (130/133).
#include <gtest/gtest.h>

#include "harness.h"

namespace morvell::sim::test {
namespace {

constexpr uint32_t kPassword = 0x01020304;

// Write enable and the setpoint password, then the write.
void WriteBehindPassword(Harness& h, RawClient& c, uint16_t address, uint8_t command, const std::array<uint8_t, kParamCount>& p,
                         uint32_t password = kPassword) {
  h.exchange(c, address, 1, test::params({0xA5}));
  h.exchange(c, address, 6,
             test::params({static_cast<uint8_t>(password), static_cast<uint8_t>(password >> 8),
                           static_cast<uint8_t>(password >> 16), static_cast<uint8_t>(password >> 24), 0}));
  h.exchange(c, address, command, p);
}

Bytes Read(Harness& h, RawClient& c, uint16_t address, uint8_t command, uint8_t number, uint8_t kind) {
  const auto a = parseAnswer(h.exchange(c, address, command, test::params({number, kind})));
  return a.valid ? a.data : Bytes{};
}

const char kSeed[] =
    "[transducer]\naddress = 1\nvariant = 0x18\npassword0 = 0x01020304\n"
    "[transducer]\naddress = 2\nvariant = 0x17\ntariff_zones = 1,2,3,4,5,6,7,8,9,10,11,12\n"
    "[rk3743]\naddress = 3\npassword0 = 0x01020304\n";

TEST(SettingRecords, TransducerKeepsWholeRecordsBehindThePassword) {
  Harness h(kSeed);
  auto c = h.client();
  WriteBehindPassword(h, c, 1, 18, test::params({5, 0x80, 2, 0, 0x10, 0, 0xAA, 0x55, 1}));
  WriteBehindPassword(h, c, 1, 46, test::params({3, 1, 0, 2, 0, 4, 0, 0x00, 0x01}));
  EXPECT_EQ(Read(h, c, 1, 28, 5, 0), (Bytes{5, 0x80, 2, 0, 0x10, 0, 0xAA, 0x55, 1}));
  EXPECT_EQ(Read(h, c, 1, 28, 3, 1), (Bytes{3, 1, 0, 2, 0, 4, 0, 0x00, 0x01}));
  EXPECT_EQ(Read(h, c, 1, 28, 4, 0), Bytes(9, 0));
  EXPECT_EQ(Read(h, c, 1, 28, 16, 0), Bytes{});  // no setting 17
  EXPECT_EQ(Read(h, c, 1, 28, 4, 1), Bytes{});   // four outputs

  // A wrong password is heard and ignored.
  WriteBehindPassword(h, c, 1, 18, test::params({5, 3, 0x34, 0x12, 0, 0, 0, 0, 0}), kPassword + 1);
  EXPECT_EQ(Read(h, c, 1, 28, 5, 0)[1], 0x80);
}

TEST(SettingRecords, FirmwareWithoutRecordsAnswersTheTariffZones) {
  Harness h(kSeed);
  auto c = h.client();
  const Bytes zones = Read(h, c, 2, 28, 0, 0);
  ASSERT_EQ(zones.size(), 24u);
  EXPECT_EQ(zones[0], 1);
  EXPECT_EQ(zones[22], 12);
}

TEST(SettingRecords, ModuleKeepsAlarmClocks) {
  Harness h(kSeed);
  auto c = h.client();
  WriteBehindPassword(h, c, 3, 130, test::params({4, 0xB2, 0x3B, 30, 12, 13, 12, 26}));
  const Bytes alarm = Read(h, c, 3, 133, 4, 0);
  ASSERT_EQ(alarm.size(), 10u);
  EXPECT_EQ(Bytes(alarm.begin(), alarm.begin() + 7), (Bytes{0xB2, 0x3B, 30, 12, 13, 12, 26}));
  WriteBehindPassword(h, c, 3, 18, test::params({0, 0x81, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Read(h, c, 3, 28, 0, 0), (Bytes{0, 0x81, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Read(h, c, 3, 28, 3, 1), Bytes{});  // three outputs
}

}  // namespace
}  // namespace morvell::sim::test
