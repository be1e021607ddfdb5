// How each simulated module type answers its own commands.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "line/faults.h"

namespace morvell::sim::test {
namespace {

// The password is presented with command 6 before guarded commands such as calibration.
constexpr uint8_t kWriteEnable = 1, kPresentPassword = 6;
// Library defaults the simulator shares.
constexpr uint8_t kWriteEnableCode = 0xA5;
constexpr uint8_t kConverterUnlock = kWriteEnableCode;  // command 224 carries the write-enable code
constexpr uint8_t kGuardLo = 0xA5, kGuardHi = 0x5A;           // telecontrol guard 0x5AA5
constexpr uint8_t kTableGuardLo = 0xEE, kTableGuardHi = 0xFF;  // table-end guard 0xFFEE

// Sends to the given address and returns the answer's data, failing the test when the answer does
// not parse.
Bytes dataOf(Harness& h, RawClient& c, uint16_t address, uint8_t command, std::array<uint8_t, kParamCount> p = {}) {
  const ParsedAnswer a = parseAnswer(h.exchange(c, address, command, p));
  EXPECT_TRUE(a.valid) << "command " << int(command);
  return a.data;
}

// Outputs are reset to 0x0F before each case. Command 80 then applies the operation with the guard
// word, and command 81 reads the outputs back. Operation 0 sets 0x3C, 1 ORs to 0x3F, 2 XORs to
// 0x33, 3 ANDs to 0x0C, 4 gives the complement 0xC3, and 9 leaves 0x0F.
TEST(ModuleOutputs, MaskOperationsOnTheOutputs) {
  Harness h("[rk3741]\naddress = 3\n");
  auto c = h.client();
  struct Case {
    uint8_t operation;
    uint8_t value;
    uint8_t outputs;  // from 0x0F
  } cases[] = {{0, 0x3C, 0x3C}, {1, 0x3C, 0x3F}, {2, 0x3C, 0x33}, {3, 0x3C, 0x0C}, {4, 0x3C, 0xC3}, {9, 0x3C, 0x0F}};
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.operation));
    std::string error;
    ASSERT_TRUE(h.line().configureDevice(3, "outputs", "0x0F", error)) << error;
    h.exchange(c, 3, 80, params({k.operation, k.value, kGuardLo, kGuardHi}));
    EXPECT_EQ(dataOf(h, c, 3, 81)[0], k.outputs);
  }
  // Without the guard word nothing changes.
  h.exchange(c, 3, 80, params({0, 0xFF}));
  EXPECT_EQ(dataOf(h, c, 3, 81)[0], 0x0F);
}

TEST(ModuleInputs, CountersNoiseTimesAndFixedData) {
  // Both software versions share the input, counter and time answers. They differ in the size of
  // the times answer and in how the fixed data is set and read.
  for (const int software : {241, 242}) {
    SCOPED_TRACE(software);
    Harness h("[rk3742]\nsoftware = " + std::to_string(software) +
              "\ninputs = 0x81\ncounter1 = 10\ncounter3 = 0x01020304\nnoise = 01 02 03 04 05 06 07 08 00\n");
    auto c = h.client();
    Bytes in = dataOf(h, c, 1, 98);
    // Command 98 gives the input state, then the inputs that came on since the last read, so a
    // second read has 0x00 there.
    EXPECT_EQ(in[0], 0x81);
    EXPECT_EQ(in[1], 0x81) << "inputs that came on since the last read";
    EXPECT_EQ(dataOf(h, c, 1, 98)[1], 0x00);
    const Bytes times = dataOf(h, c, 1, 102);
    ASSERT_EQ(times.size(), software >= 242 ? 17u : 16u);
    EXPECT_EQ(times[4], 30);  // input 3: analysis time 3

    h.exchange(c, 1, 97, params({0x01}));  // clear the first counter only
    // Command 96 returns four 32-bit little-endian counters. Counter 1 is cleared from 10 to 0,
    // and counter 3 arrives as 04 03 02 01.
    EXPECT_EQ(dataOf(h, c, 1, 96), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0}));

    if (software < 242) {
      // Below 242, fixed data is written with command 104 and read with 105, led by the low byte
      // 0x78 of 0x12345678. From 242, it is set with command 22 and read with 113, 21 bytes long.
      h.exchange(c, 1, 104, u32Params(0x12345678));
      const Bytes fixed = dataOf(h, c, 1, 105);
      ASSERT_EQ(fixed.size(), 26u);
      EXPECT_EQ(fixed[0], 0x78);
      EXPECT_EQ(fixed[12], 0x04);
      EXPECT_EQ(fixed[20], 0x81);
    } else {
      h.exchange(c, 1, 22, params({0, 0, 0, 0, 1}));
      const Bytes fixed = dataOf(h, c, 1, 113);
      ASSERT_EQ(fixed.size(), 21u);
      EXPECT_EQ(fixed[12], 0x04);
      EXPECT_EQ(fixed[20], 0x81);
    }
  }
}

TEST(ModuleInputs, ClockAndJournalFromFirmware242) {
  Harness h("[rk3742]\nsoftware = 242\njournal_mask = 0x0F\n");
  auto c = h.client();
  // Command 103 sets a 32-bit stamp, and command 104 reads it back at most 5 higher.
  h.exchange(c, 1, 103, u32Params(800000000));
  const Bytes clock = dataOf(h, c, 1, 104);
  ASSERT_EQ(clock.size(), 10u);
  const uint32_t stamp = clock[0] | clock[1] << 8 | clock[2] << 16 | static_cast<uint32_t>(clock[3]) << 24;
  EXPECT_GE(stamp, 800000000u);
  EXPECT_LE(stamp, 800000005u);
  EXPECT_EQ(dataOf(h, c, 1, 105).size(), 10u);

  std::string error;
  // The inputs step from 0x00 to 0x01, 0x81 and 0x80: input 1 on, input 8 on, input 1 off. Input 8
  // lies outside mask 0x0F, so two records are kept. Record 1 stores the state 0x80 and a stamp no
  // earlier than the value set.
  for (const char* inputs : {"0x01", "0x81", "0x80"}) ASSERT_TRUE(h.line().configureDevice(1, "inputs", inputs, error));
  EXPECT_EQ(dataOf(h, c, 1, 115)[0], 2) << "input 8 is outside the journal mask";
  const Bytes record = dataOf(h, c, 1, 116, params({1}));
  EXPECT_EQ(record[0], 0x80);
  EXPECT_GE(record[1] | record[2] << 8 | record[3] << 16 | static_cast<uint32_t>(record[4]) << 24, 800000000u);

  // Command 117 changes the journal mask only after a write enable, and command 118 reads it.
  h.exchange(c, 1, 117, params({0x05}));  // without its write enable
  EXPECT_EQ(dataOf(h, c, 1, 118)[0], 0x0F);
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  h.exchange(c, 1, 117, params({0x05}));
  EXPECT_EQ(dataOf(h, c, 1, 118)[0], 0x05);
}

// Command 224 unlocks only the request directly after it. So a write with no unlock, one after a
// read in between and one after a wrong code all leave the speeds at {2, 1}.
TEST(ModuleConverter, WritesNeedTheUnlockDirectlyBefore) {
  Harness h("[rk3744]\nrs485_speed = 19200\n");
  auto c = h.client();
  EXPECT_EQ(dataOf(h, c, 0, 226), (Bytes{2, 1}));
  h.exchange(c, 0, 225, params({2, 3}));  // no unlock
  h.exchange(c, 0, 224, params({kConverterUnlock}));
  h.exchange(c, 0, 226);  // a read in between uses the unlock up
  h.exchange(c, 0, 225, params({2, 4}));
  h.exchange(c, 0, 224, params({kConverterUnlock ^ 1}));
  h.exchange(c, 0, 225, params({2, 5}));
  EXPECT_EQ(dataOf(h, c, 0, 226), (Bytes{2, 1}));

  h.exchange(c, 0, 224, params({kConverterUnlock}));
  // Command 227 writes nine identity bytes after the unlock, and command 228 reads them back
  // unchanged.
  h.exchange(c, 0, 227, params({0x44, 0x37, 2, 7, 0x39, 0x30, 24, 5, 17}));
  EXPECT_EQ(dataOf(h, c, 0, 228), (Bytes{0x44, 0x37, 2, 7, 0x39, 0x30, 24, 5, 17}));

  // A new RS-232 speed holds from the next request on.
  h.exchange(c, 0, 224, params({kConverterUnlock}));
  h.exchange(c, 0, 225, params({1, 4}));
  // Writing code 1 in the first position moves the converter's RS-232 side, so the client must
  // switch to 19200 before the next read.
  c.setSpeed(19200);
  EXPECT_EQ(dataOf(h, c, 0, 226), (Bytes{1, 4}));
}

// alter-write on the converter: the speeds it reports and the identity it
// keeps; `show` lists the serial number and date of a production write.
TEST(ModuleConverter, AlteredWritesAndTheListing) {
  // Before any write, the listing shows the seed's serial and date, marked as made.
  Harness h("[rk3744]\nmade = 2024-05-17\nserial = 77\n");
  auto c = h.client();
  const auto listing = [&] {
    std::string text;
    h.line().withDevice(0, [&](Device& d) {
      for (const std::string& l : d.show()) text += l + "\n";
    });
    return text;
  };
  EXPECT_NE(listing().find("serial 77 made 2024-05-17 (as made)"), std::string::npos) << listing();
  const auto inject = [&](const char* text) {
    std::string error;
    const auto rule = parseFault(text, error);
    ASSERT_TRUE(rule) << error;
    ASSERT_TRUE(h.line().injectFault(0, *rule));
  };
  // The speeds fault replaces byte 1 of the next speed write with 0x05, so writing {2, 3} stores
  // {2, 5}.
  inject("alter-write field=speeds at=1 bytes=05");
  h.exchange(c, 0, 224, params({kConverterUnlock}));
  h.exchange(c, 0, 225, params({2, 3}));
  EXPECT_EQ(dataOf(h, c, 0, 226), (Bytes{2, 5}));
  // Without bytes, the identity fault here turns byte 4 from 0x39 into 0x3A. Read low byte first,
  // the serial becomes 0x303A = 12346. The listing shows version 2.7 and the date from bytes 26,
  // 12, 13.
  inject("alter-write field=identity at=4");
  h.exchange(c, 0, 224, params({kConverterUnlock}));
  h.exchange(c, 0, 227, params({0x44, 0x37, 2, 7, 0x39, 0x30, 26, 12, 13}));
  EXPECT_EQ(dataOf(h, c, 0, 228), (Bytes{0x44, 0x37, 2, 7, 0x3A, 0x30, 26, 12, 13}));
  EXPECT_NE(listing().find("speeds: RS-232 9600 baud, RS-485 1200 baud"), std::string::npos) << listing();
  EXPECT_NE(listing().find("version 2.7 serial 12346 made 2026-12-13 (written)"), std::string::npos) << listing();
}

// The converter's unlock is the write-enable code, one the seed changes with
// it, unless the seed gives the converter a code of its own.
TEST(ModuleConverter, UnlockCodeIsTheWriteEnableCodeUnlessTheSeedSetsOne) {
  // firmware is a seed prefix, unlocks the code that must open a write, and refused the code that
  // must not. Changing write_enable moves the unlock with it, while converter_unlock sets the
  // converter's own code.
  struct Case {
    const char* firmware;
    uint8_t unlocks, refused;
  } cases[] = {
      {"", kWriteEnableCode, 0x3C},
      {"[firmware]\nwrite_enable = 0x5B\n", 0x5B, kWriteEnableCode},
      {"[firmware]\nconverter_unlock = 0x3C\n", 0x3C, kWriteEnableCode},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.firmware);
    Harness h(std::string(k.firmware) + "[rk3744]\n");
    auto c = h.client();
    h.exchange(c, 0, 224, params({k.refused}));
    h.exchange(c, 0, 225, params({2, 5}));
    // After the refused code the speeds stay at the default {2, 2}; the accepted code lets the 4
    // through.
    EXPECT_EQ(dataOf(h, c, 0, 226), (Bytes{2, 2}));
    h.exchange(c, 0, 224, params({k.unlocks}));
    h.exchange(c, 0, 225, params({2, 4}));
    EXPECT_EQ(dataOf(h, c, 0, 226), (Bytes{2, 4}));
  }
}

TEST(ModuleAnalogInput, TableBlocksAndTheGuardThatClosesIt) {
  // Command 117 returns the mode, two status bytes and the value as 32-bit little-endian. -1234 is
  // 0xFFFFFB2E, sent as 2E FB FF FF.
  Harness h("[rk3750]\nsoftware = 7\npassword0 = 99\nmode = 33\nvalue = -1234\n");
  auto c = h.client();
  const Bytes data = dataOf(h, c, 1, 117);
  EXPECT_EQ(data, (Bytes{33, 0x01, 0x00, 0x2E, 0xFB, 0xFF, 0xFF}));

  // Blocks 0, 63 and 64 are written with command 123, each after its own write enable. Command 122
  // reads them back as the block number followed by its eight bytes.
  for (const uint8_t block : {0, 63, 64}) {
    SCOPED_TRACE(int(block));
    h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
    h.exchange(c, 1, 123, params({block, block, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(dataOf(h, c, 1, 122, params({block})), (Bytes{block, 2, 3, 4, 5, 6, 7, 8}));
  }
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  // Closing the table with command 124 without the guard 0xFFEE sets bit 0x10 of status byte 2.
  // With the guard, the bit is clear.
  h.exchange(c, 1, 124);  // closed without the guard: the user's table
  EXPECT_EQ(dataOf(h, c, 1, 117)[2] & 0x10, 0x10);
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  h.exchange(c, 1, 124, params({kTableGuardLo, kTableGuardHi}));
  EXPECT_EQ(dataOf(h, c, 1, 117)[2] & 0x10, 0x00);

  // From software version 7 on, calibration wants the password too.
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  // From software 7 on, calibration command 120 is refused without the password. It is accepted
  // once password 99 has been presented, and status bit 0x40 is then set.
  h.exchange(c, 1, 120, params({1}));
  EXPECT_EQ(h.lastRequest().refusedBy, 1);
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  h.exchange(c, 1, kPresentPassword, params({99}));
  h.exchange(c, 1, 120, params({1}));
  EXPECT_EQ(h.lastRequest().refusedBy, 0);
  EXPECT_EQ(dataOf(h, c, 1, 117)[2] & 0x40, 0x40);
}

// The altered writes of the table and the configuration, the state set
// while it runs, and the listing of the table.
TEST(ModuleAnalogInput, AlteredWritesSettableStateAndTheListing) {
  Harness h("[rk3750]\n");
  auto c = h.client();
  std::string error;
  const auto inject = [&](const char* text) {
    const auto rule = parseFault(text, error);
    ASSERT_TRUE(rule) << error;
    ASSERT_TRUE(h.line().injectFault(1, *rule));
  };
  // The table fault leaves the first five writes of command 123 alone and changes byte 3 of the
  // sixth, block 5, from 4 to 5. Block 6 is written unaltered.
  inject("alter-write field=table at=3 cmd=123 after=5");
  for (uint8_t block = 0; block < 7; ++block) {
    h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
    h.exchange(c, 1, 123, params({block, 1, 2, 3, 4, 5, 6, 7, 8}));
  }
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  // Block 64 carries the start 0xF6, read as -10, the step 10 and the name KT, as the listing
  // later shows.
  h.exchange(c, 1, 123, params({64, 0xF6, 10, 'K', 'T', 0, 0, 0, 0}));
  EXPECT_EQ(dataOf(h, c, 1, 122, params({4})), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(dataOf(h, c, 1, 122, params({5})), (Bytes{1, 2, 3, 5, 5, 6, 7, 8})) << "block 5 keeps another byte 3";
  EXPECT_EQ(dataOf(h, c, 1, 122, params({6})), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(dataOf(h, c, 1, 122, params({64})), (Bytes{0xF6, 10, 'K', 'T', 0, 0, 0, 0}));

  inject("alter-write field=config");
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  // With the config fault, the written mode 33 is kept as 34.
  h.exchange(c, 1, 119, params({33, 4}));
  EXPECT_EQ(dataOf(h, c, 1, 118), (Bytes{34, 4}));

  ASSERT_TRUE(h.line().configureDevice(1, "value", "1234", error)) << error;
  ASSERT_TRUE(h.line().configureDevice(1, "mode", "16", error)) << error;
  ASSERT_TRUE(h.line().configureDevice(1, "exceeded", "on", error)) << error;
  // Settings show up in command 117 at once: mode 16, exceeded as bit 0x80 of byte 1, and value
  // 1234 as D2 04 00 00. A setting that is neither on nor off is refused.
  EXPECT_EQ(dataOf(h, c, 1, 117), (Bytes{16, 0x81, 0x00, 0xD2, 0x04, 0, 0}));
  ASSERT_TRUE(h.line().configureDevice(1, "exceeded", "off", error)) << error;
  EXPECT_EQ(dataOf(h, c, 1, 117)[1], 0x01);
  EXPECT_FALSE(h.line().configureDevice(1, "exceeded", "maybe", error));

  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  h.exchange(c, 1, 124, params({kTableGuardLo, kTableGuardHi}));
  std::string listing;
  h.line().withDevice(1, [&](Device& d) {
    for (const std::string& l : d.show()) listing += l + "\n";
  });
  EXPECT_NE(listing.find("table: name \"KT\" start -10 step 10, closed by the maker"), std::string::npos) << listing;
  // Table entries are 16-bit little-endian pairs of block bytes: 1 and 2 give 513, 3 and 4 give
  // 1027, starting over with each block.
  EXPECT_NE(listing.find("table entries: 513 1027 1541 2055 513"), std::string::npos) << listing;
}

TEST(ModuleTemperature, AddressedAndPlainReadsAndTheTwoUsesOf138) {
  // Temperatures go out in sixteenths of a degree: 25.0625 is 401, -0.5 is -8 (F8 FF) and 3 is 48.
  Harness h("[rk3758]\nsoftware = 2\ntemperatures = 25.0625, -0.5, 3\nsilent = 0x02\n");
  auto c = h.client();
  EXPECT_EQ(dataOf(h, c, 1, 136), (Bytes{3, 1}));
  // Parameter 0 asks for the addressed read, 10 bytes per sensor with a presence byte at offset 9.
  // Parameter 1 asks for the plain read: the three values, then 0x05, which lacks the bit 0x02
  // that the seed marks silent.
  const Bytes addressed = dataOf(h, c, 1, 137, params({0}));
  ASSERT_EQ(addressed.size(), 30u);
  EXPECT_EQ(addressed[0] | addressed[1] << 8, 401);
  EXPECT_EQ(addressed[9], 1);
  EXPECT_EQ(addressed[19], 0) << "the second sensor is silent";
  const Bytes plain = dataOf(h, c, 1, 137, params({1}));
  EXPECT_EQ(plain, (Bytes{0x91, 0x01, 0xF8, 0xFF, 0x30, 0x00, 0x05}));

  // Sent without data, command 138 reads back what command 133 stored, here 0x1234. After a write
  // enable and with five bytes, it writes them, and command 139 returns them.
  h.exchange(c, 1, 133, params({1, 0x34, 0x12}));
  EXPECT_EQ(dataOf(h, c, 1, 138), (Bytes{0x34, 0x12}));
  h.exchange(c, 1, kWriteEnable, params({kWriteEnableCode}));
  h.exchange(c, 1, 138, params({0x40, 0x06, 0xC0, 0xF9, 1}));
  EXPECT_EQ(dataOf(h, c, 1, 139), (Bytes{0x40, 0x06, 0xC0, 0xF9, 1}));
}

TEST(ModuleDisplay, LinesBlinkAndClear) {
  Harness h("[rk3751]\naddress = 9\n");
  auto c = h.client();
  h.exchange(c, 9, 130, params({0, 'A', 'B', 'C'}));
  h.exchange(c, 9, 130, params({1, 0xCF, 0xD0}));
  h.exchange(c, 9, 131, params({1}));
  EXPECT_EQ(dataOf(h, c, 9, 128), (Bytes{15, 1}));
  EXPECT_NE(h.line().describeDevices().front().find("[ABC] [??]"), std::string::npos);
  h.exchange(c, 9, 131, params({2}));
  EXPECT_NE(h.line().describeDevices().front().find("[] []"), std::string::npos);
}

}  // namespace
}  // namespace morvell::sim::test
