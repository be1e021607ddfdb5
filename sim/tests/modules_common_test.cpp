// What every simulated module answers alike: the 32-byte identity, the
// address commands, the status byte and its resets, and who hears a broadcast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/modules/module.h"
#include "harness.h"
#include "seed/seed_file.h"

namespace morvell::sim::test {
namespace {

// One module kind to check: its seed section name, the type word its identity must begin with, and
// the address it answers at.
struct KindCase {
  const char* kind;
  uint16_t type;
  uint16_t address;  // where a module of the kind is by default
};

TEST(ModuleIdentity, EveryKindAnswers32BytesWithItsType) {
  // Each kind gets hardware 3, software 17 and serial 0x012345 from the seed. The converter rk3744
  // is asked at 0 and rk3791 at 128; every other kind is asked at 1.
  const KindCase kinds[] = {
      {"rk3741", 0x3741, 1}, {"rk3742", 0x3742, 1},   {"rk3743", 0x3743, 1}, {"rk3744", 0x3744, 0},
      {"rk3746", 0x3746, 1}, {"rk3747", 0x3747, 1},   {"rk3750", 0x3750, 1}, {"rk3751", 0x3751, 1},
      {"rk3758", 0x3758, 1},
      {"rk3760", 0x3760, 1}, {"rk3791", 0x3791, 128}, {"rk3794", 0x3794, 1},
  };
  for (const KindCase& k : kinds) {
    SCOPED_TRACE(k.kind);
    Harness h(std::string("[") + k.kind + "]\nhardware = 3\nsoftware = 17\nserial = 0x012345\n");
    auto c = h.client();
    const ParsedAnswer a = parseAnswer(h.exchange(c, k.address, 8));
    ASSERT_TRUE(a.valid);
    ASSERT_EQ(a.data.size(), 32u);
    // The type comes high byte first, so rk3791 must send 0x37 and then 0x91.
    EXPECT_EQ(a.data[0] << 8 | a.data[1], k.type);
    EXPECT_EQ(a.data[2], 3);
    EXPECT_EQ(a.data[3], 17);
    // The serial 0x012345 is expected as 0x01, 0x45, 0x23: its top byte first, then the lower two
    // bytes low byte first.
    EXPECT_EQ(a.data[7], 0x01);
    EXPECT_EQ(a.data[8], 0x45);
    EXPECT_EQ(a.data[9], 0x23);
  }
}

TEST(ModuleAddress, ReadWithTwoAndSetWithThree) {
  Harness h("[rk3760]\naddress = 0x21\n");
  auto c = h.client();
  // Command 2 with an empty block, sent to the broadcast address 0xFF, reads the address back as
  // two bytes, low byte first.
  ParsedAnswer a = parseAnswer(h.exchange(c, 0xFF, 2));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.data, (Bytes{0x21, 0}));
  // The block holds the current address and then the new one, each two bytes low byte first.
  // Afterwards the module answers at 0x35 only.
  h.exchange(c, 0x21, 3, params({0x21, 0, 0x35, 0}));  // no pre-command needed
  a = parseAnswer(h.exchange(c, 0x35, 2));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.data, (Bytes{0x35, 0}));
}

TEST(ModuleAddress, TheTransducerFormsAreToldApartByTheBlock) {
  Harness h("[rk3746]\naddress = 0x21\n");
  auto c = h.client();
  // This kind swaps the two commands of the other kinds: an empty command 3 reads, and command 2
  // with a block writes.
  ParsedAnswer a = parseAnswer(h.exchange(c, 0xFF, 3));  // empty block: read, 10 bytes
  ASSERT_TRUE(a.valid);
  ASSERT_EQ(a.data.size(), 10u);
  EXPECT_EQ(a.data[0], 0x21);
  // The write needs command 1 with 0xA5 first. Here it is refused, and the read that follows still
  // gives 0x21.
  h.exchange(c, 0x21, 2, params({0x21, 0, 0x35, 0}));  // without the write enable: refused
  EXPECT_EQ(parseAnswer(h.exchange(c, 0x21, 2)).data, (Bytes{0x21, 0}));
  h.exchange(c, 0x21, 1, params({0xA5}));
  h.exchange(c, 0x21, 2, params({0x21, 0, 0x35, 0}));
  a = parseAnswer(h.exchange(c, 0x35, 2));  // empty block: read, 2 bytes
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.data, (Bytes{0x35, 0}));
}

TEST(ModuleIdentity, ShowListsTheClockCorrectionWords) {
  Harness h("[rk3742]\n");
  auto c = h.client();
  h.exchange(c, 1, 1, params({0xA5}));
  // Read low byte first, the first two words of the block are 0x8064 = 32868 and 0x8000 = 32768,
  // the values the show line must list. Its last four bytes are the unlock word that the
  // production-type test accepts, low byte first.
  h.exchange(c, 1, 5, params({0x64, 0x80, 0x00, 0x80, 0xA0, 0x76, 0x72, 0x6F, 0x4D}));
  std::vector<std::string> lines;
  h.line().with<modules::Module>(1, [&](modules::Module& m) { lines = m.show(); });
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "clock correction: active 32868 passive 32768");
}

TEST(ModuleIdentity, ProductionTypeWriteNeedsItsMarkAndTheUnlockWord) {
  Harness h("[rk3747]\n");
  auto c = h.client();
  // Sends the write enable, then command 4 with the mark, hardware 3, the serial 0x012345 low byte
  // first, and the four-byte word low byte first.
  const auto write = [&](uint8_t mark, uint32_t word) {
    h.exchange(c, 1, 1, params({0xA5}));
    h.exchange(c, 1, 4, params({mark, 3, 0x45, 0x23, 0x01, static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                                static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)}));
  };
  write(0xA0, 0x4D6F7275);  // a wrong word
  write(0xA1, 0x4D6F7276);  // a wrong mark
  ParsedAnswer a = parseAnswer(h.exchange(c, 1, 8));
  ASSERT_TRUE(a.valid);
  // Neither refused write touched the default hardware byte 1.
  EXPECT_EQ(a.data[2], 1);
  write(0xA0, 0x4D6F7276);
  a = parseAnswer(h.exchange(c, 1, 8));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.data[2], 3);
  EXPECT_EQ(Bytes(a.data.begin() + 7, a.data.begin() + 10), (Bytes{0x01, 0x45, 0x23}));
}

TEST(ModulePasswords, Command4Kind1And2ChangeThemWhenTheOldOneIsRight) {
  Harness h("[rk3750]\npassword0 = 5\npassword1 = 7\n");
  auto c = h.client();
  // Command 4 block: the kind byte, then the old and the new password, each four bytes low byte
  // first.
  const auto change = [&](uint8_t kind, uint32_t old, uint32_t next) {
    h.exchange(c, 1, 1, params({0xA5}));
    h.exchange(c, 1, 4, params({kind, static_cast<uint8_t>(old), static_cast<uint8_t>(old >> 8), static_cast<uint8_t>(old >> 16),
                                static_cast<uint8_t>(old >> 24), static_cast<uint8_t>(next), static_cast<uint8_t>(next >> 8),
                                static_cast<uint8_t>(next >> 16), static_cast<uint8_t>(next >> 24)}));
  };
  const auto passwords = [&] {
    std::pair<uint32_t, uint32_t> p;
    h.line().with<modules::Module>(1, [&](modules::Module& m) { p = {m.password(0), m.password(1)}; });
    return p;
  };
  change(1, 4, 9);  // a wrong old password
  EXPECT_EQ(passwords(), (std::pair<uint32_t, uint32_t>{5, 7}));
  change(1, 5, 9);
  change(2, 7, 0x12345678);
  EXPECT_EQ(passwords(), (std::pair<uint32_t, uint32_t>{9, 0x12345678}));
  // Old and new are masked in the log (only its parameter column: the time of day may hold a 12).
  const std::string logged = h.lastRequest().text();
  const std::string logParams = logged.substr(logged.find('['), logged.find(']') - logged.find('[') + 1);
  // If the new password 0x12345678 were written out, its bytes 12 and 78 would show up in this
  // slice.
  EXPECT_EQ(logParams.find("12"), std::string::npos) << logged;
  EXPECT_EQ(logParams.find("78"), std::string::npos) << logged;
  ParsedAnswer a = parseAnswer(h.exchange(c, 1, 8));  // the identity is left alone
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.data[2], 1);
}

TEST(ModuleStatus, ResetByCommand89AndByByte8OfADataRead) {
  // The status byte starts with its power-reset bit.
  Harness h("[rk3741]\naddress = 4\n[rk3742]\naddress = 5\nstatus = 0x21\n");
  auto c = h.client();
  // Command 0 gives the status in its first data byte. The rk3741 has no seeded status, so it
  // shows only the power-reset bit 0x01.
  ParsedAnswer a = parseAnswer(h.exchange(c, 4, 0));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.data[0], 0x01);
  h.exchange(c, 4, 89);
  EXPECT_EQ(parseAnswer(h.exchange(c, 4, 0)).data[0], 0x00);

  // Command 98 returns the status in data byte 9. Setting byte 8 of the block to 1 makes this read
  // clear the status.
  a = parseAnswer(h.exchange(c, 5, 98, params({0, 0, 0, 0, 0, 0, 0, 0, 1})));
  ASSERT_TRUE(a.valid);
  ASSERT_EQ(a.data.size(), 10u);
  EXPECT_EQ(a.data[9], 0x21) << "the answer still carries the status it resets";
  EXPECT_EQ(parseAnswer(h.exchange(c, 5, 98)).data[9], 0x00);
}

TEST(ModuleAddress, ConverterAnswersOnlyAddressZeroAndTheFrequencyModule128) {
  Harness h("[rk3744]\n[rk3791]\n[rk3741]\naddress = 2\n");
  auto c = h.client();
  // Only rk3791 and rk3741 answer; the converter rk3744 sits at its default address 0.
  h.exchange(c, 0xFF, 8);
  EXPECT_EQ(h.lastRequest().answers, 2) << "the converter keeps out of broadcasts";
  // Out of broadcasts, the converter still answers command 226 at its own address 0.
  EXPECT_TRUE(parseAnswer(h.exchange(c, 0, 226)).valid);
  const ParsedAnswer a = parseAnswer(h.exchange(c, 128, 8));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.address, 128);
}

TEST(ModuleSeed, KeysAreCheckedByKind) {
  // Each seed has one key or value its kind refuses. The accepted seed below uses the same kinds
  // with keys and values they take.
  const char* bad[] = {
      "[rk3741]\noutputs = 0x100\n",   "[rk3742]\ncounter5 = 1\n",      "[rk3750]\nvalue = x\n",
      "[rk3751]\nline1 = ABCDEFGHI\n", "[rk3758]\ntemperatures = 3000\n", "[rk3794]\ntype = 0x3741\n",
      "[rk3747]\nload = 1\n",          "[rk3744]\nrs485_speed = 14400\n",
  };
  for (const char* seed : bad) {
    SCOPED_TRACE(seed);
    EXPECT_THROW(loadSeed(seed), SeedError);
  }
  EXPECT_NO_THROW(loadSeed("[rk3794]\ntype = 0x3795\n[rk3742]\ncounter4 = 7\n[rk3758]\ntemperatures = 1, -2.5\n"));
}

}  // namespace
}  // namespace morvell::sim::test
