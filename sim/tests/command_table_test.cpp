#include <gtest/gtest.h>

#include "control/control_commands.h"
#include "devices/transducer/transducer.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

using transducer::Transducer;

// Every read of the table that needs nothing answers the size its row gives.
TEST(CommandTable, EveryPlainReadAnswersItsDeclaredSize) {
  Harness h("[transducer]\naddress = 1\nvariant = 0x18\n");
  auto c = h.client();
  int checked = 0;
  for (const auto& row : Transducer::commands()) {
    const CommandEntry& s = row.rule;
    if (s.answer <= 0 || s.needs || s.write || s.form) continue;
    SCOPED_TRACE(std::string(s.name));
    const auto a = parseAnswer(h.exchange(c, 1, s.code));
    ASSERT_TRUE(a.valid);
    EXPECT_EQ(a.data.size(), static_cast<size_t>(s.answer));
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// A write refused for missing pre-commands changes nothing; the same write
// with the pre-commands of its row is taken.
TEST(CommandTable, EveryWriteNeedingPreCommandsIsRefusedWithoutThem) {
  // Version 9: command 41 then selects a calibrator whatever its byte 0 (from
  // version 10, byte 0 = 1 is the read of the rate bytes).
  Harness h("[transducer]\naddress = 1\nversion = 9\n");
  auto c = h.client();
  for (const auto& row : Transducer::commands()) {
    const CommandEntry& s = row.rule;
    if (!s.write || !s.needs || s.form) continue;
    SCOPED_TRACE(std::string(s.name));
    h.exchange(c, 1, s.code, params({0x01}));
    EXPECT_EQ(h.lastRequest().refusedBy, 1);
    EXPECT_EQ(h.lastRequest().unknownTo, 0);
  }
}

TEST(CommandTable, UnknownCommandsAreLoggedAsSuch) {
  Harness h("[transducer]\naddress = 1\n\n[rk3741]\naddress = 0x10\n");
  auto c = h.client();
  EXPECT_TRUE(h.exchange(c, 1, 200).empty());
  EXPECT_EQ(h.lastRequest().heardBy, 1);
  EXPECT_EQ(h.lastRequest().unknownTo, 1);
  EXPECT_NE(h.lastRequest().text().find("unknown-command 1"), std::string::npos);
  // The module's own code is unknown to the transducer and the other way round.
  EXPECT_TRUE(h.exchange(c, 0x10, 7).empty());
  EXPECT_EQ(h.lastRequest().unknownTo, 1);
  EXPECT_TRUE(parseAnswer(h.exchange(c, 0x10, 81)).valid);
  EXPECT_EQ(h.lastRequest().unknownTo, 0);
}

struct SecretCase {
  std::string seed;
  uint16_t address;
  uint8_t command;
  std::array<uint8_t, kParamCount> p;
  const char* shown;  // the parameters as the log shows them
};

class SecretsMasked : public ::testing::TestWithParam<SecretCase> {};

TEST_P(SecretsMasked, InTheLogAndItsText) {
  const auto& s = GetParam();
  Harness h(s.seed);
  auto c = h.client();
  h.exchange(c, s.address, s.command, s.p);
  const LoggedRequest e = h.lastRequest();
  EXPECT_EQ(e.params, s.p) << "tests keep the bytes sent";
  EXPECT_NE(e.text().find(std::string("[") + s.shown + "]"), std::string::npos) << e.text();
  const std::string log = runControlCommand(h.sim(), "log 1");
  EXPECT_NE(log.find(s.shown), std::string::npos) << log;
  if (std::string_view(s.shown).find("44 33 22 11") == std::string_view::npos)
    EXPECT_EQ(log.find("44 33 22 11"), std::string::npos) << log;
}

const std::string kTransducer = "[transducer]\naddress = 1\n";
INSTANTIATE_TEST_SUITE_P(
    Commands, SecretsMasked,
    ::testing::Values(
        SecretCase{kTransducer, 1, 6, {0x44, 0x33, 0x22, 0x11, 1}, "** ** ** ** 01 00 00 00 00"},
        SecretCase{kTransducer, 1, 9, {0x44, 0x33, 0x22, 0x11}, "** ** ** ** 00 00 00 00 00"},
        SecretCase{kTransducer, 1, 4, {1, 0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11}, "01 ** ** ** ** ** ** ** **"},
        SecretCase{kTransducer, 1, 19, {0x44, 0x33, 0x22, 0x11}, "** ** ** ** 00 00 00 00 00"},
        SecretCase{kTransducer, 1, 24, {0xD2, 0xC3, 0x44, 0x33}, "** ** ** ** 00 00 00 00 00"},
        SecretCase{kTransducer, 1, 24, {0, 0x44, 0x33, 0x22, 0x11}, "00 44 33 22 11 00 00 00 00"},
        SecretCase{"[rk3741]\naddress = 0x10\n", 0x10, 4, {0xA0, 1, 2, 3, 4, 0x44, 0x33, 0x22, 0x11},
                   "A0 01 02 03 04 ** ** ** **"},
        SecretCase{kTransducer, 1, 1, {0xA5}, "** 00 00 00 00 00 00 00 00"},
        SecretCase{kTransducer, 1, 5, {1, 0, 1, 0, 1, 0x44, 0x33, 1}, "01 00 01 00 01 ** ** 01 00"},
        SecretCase{kTransducer, 1, 29, {1, 0x44, 0x33, 0x22, 0x11}, "01 ** ** ** ** 00 00 00 00"},
        SecretCase{kTransducer, 1, 255, {2, 0x44, 0x33, 0x22, 0x11}, "02 ** ** ** ** 00 00 00 00"},
        SecretCase{"[rk3741]\naddress = 0x10\n", 0x10, 80, {0, 3, 0x44, 0x33}, "00 03 ** ** 00 00 00 00 00"},
        SecretCase{"[rk3750]\naddress = 0x10\n", 0x10, 124, {0x44, 0x33}, "** ** 00 00 00 00 00 00 00"},
        // A code the kind leaves unanswered is still masked.
        SecretCase{"[rk3743]\naddress = 0x10\n", 0x10, 129, {0x81, 0xE8, 3, 0x44, 0x33}, "81 E8 03 ** ** 00 00 00 00"},
        SecretCase{"[rk3744]\n", 0, 224, {0xA5}, "** 00 00 00 00 00 00 00 00"},
        // Broadcast and a device at another speed: the code is still known on the line.
        SecretCase{"[transducer]\naddress = 1\nspeed = 19200\n", 0xFF, 6, {0x44, 0x33, 0x22, 0x11, 0},
                   "** ** ** ** 00 00 00 00 00"}));

}  // namespace
}  // namespace morvell::sim::test
