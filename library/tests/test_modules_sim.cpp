// Module operations against the simulated line: each module family once,
// through the library's own operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "io4710.h"
#include "sim_line.h"

namespace {

// Seeds the simulated line. Each section is one module, with its address and the state it starts
// in, which the tests below read back through the library. The rk3791 section has no address and
// the rk3744 section has no settings.
constexpr const char* kModules =
    "[transducer]\naddress = 1\n"
    "[rk3741]\naddress = 0x10\n"
    "[rk3742]\naddress = 0x11\nsoftware = 242\nserial = 0x012345\ninputs = 0x05\ncounter2 = 1000\n"
    "[rk3747]\naddress = 0x12\n"
    "[rk3750]\naddress = 0x13\nmode = 16\nvalue = 12000\n"
    "[rk3751]\naddress = 0x14\n"
    "[rk3758]\naddress = 0x15\ntemperatures = 25.0625, -10, 40.5\n"
    "[rk3760]\naddress = 0x16\nposition = 5\n"
    "[rk3794]\naddress = 0x17\nvalue = 980\n"
    "[rk3791]\ncount = 0x0004B0C36A01\n"
    // The converter takes the write-enable code with its command 224.
    "[rk3744]\n";

// The base SetUp runs first so the simulated port exists before the channel is opened on it.
// TearDown closes the channel before the base tears the line down. The channel is direct, at 9600,
// with RTS off.
class ModulesOnSimLine : public morvell::sim::testing::SimLineTest {
 protected:
  std::string seed() const override { return kModules; }
  void SetUp() override {
    SimLineTest::SetUp();
    h = comOpenDevice(sim().comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    ASSERT_NE(h, IO4710_NO_CHANNEL);
  }
  void TearDown() override {
    comCloseDevice(h);
    SimLineTest::TearDown();
  }
  io_handle_t h = IO4710_NO_CHANNEL;
};

TEST_F(ModulesOnSimLine, IdentityBothWaysBesideATransducer) {
  TDeviceType id{};
  ASSERT_EQ(kvGetType(h, 0x11, &id), IO_MODEL_MODULE);  // the 10-byte read of a 32-byte answer
  // The leading + promotes each field to an int prvalue. EXPECT_EQ can take that by reference, and
  // it prints as a number rather than a character.
  EXPECT_EQ(+id.module.type, IO_RK3742);
  EXPECT_EQ(+id.module.serial, 0x012345u);
  EXPECT_EQ(+id.module.softwareVersion, 242);
  uint8_t full[IO_RK_IDENTITY_SIZE] = {};
  ASSERT_EQ(rkGetType(h, 0x11, full), 1);
  // The full identity carries the type high byte first, unlike the addresses and values here,
  // which come low byte first.
  EXPECT_EQ(full[0] << 8 | full[1], IO_RK3742);
  TSensorType t{};
  // ipcGetType accepts the transducer at address 1 but returns 0 for the module at 0x11.
  EXPECT_EQ(ipcGetType(h, 1, &t), 1);
  EXPECT_EQ(ipcGetType(h, 0x11, &t), 0);
  uint16_t address = 0;
  // Moves the module seeded at 0x16 to 0x26, then reads the address back at the new one, which
  // shows the move took hold.
  ASSERT_EQ(rkSetAddress(h, 0x16, 0x26), 1);
  ASSERT_EQ(rkGetAddress(h, 0x26, &address), 1);
  EXPECT_EQ(address, 0x26);
}

TEST_F(ModulesOnSimLine, DiscreteOutputsAndTheirStatus) {
  const uint8_t on = 0x81;
  // Setting 0x81 and then applying XOR with 0x03 leaves 0x82 (0x81 ^ 0x03), which is read back as
  // the first data byte.
  ASSERT_EQ(rkSetDOut(h, 0x10, IO_DOUT_SET, &on), 1);
  const uint8_t flip = 0x03;
  ASSERT_EQ(rkSetDOut(h, 0x10, IO_DOUT_XOR, &flip), 1);
  uint8_t data[IO_RK_DATA_SIZE] = {};
  ASSERT_EQ(rkGetDOut(h, 0x10, data), 1);
  EXPECT_EQ(data[0], 0x82);
  EXPECT_EQ(data[IO_RK_STATUS_BYTE], 0x01);

  const uint8_t hold[IO_RK_DOUT_TIME_SIZE] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(rkSetDOutTime(h, 0x10, hold), 1);
  uint8_t back[IO_RK_DOUT_TIME_SIZE] = {};
  ASSERT_EQ(rkGetDOutTime(h, 0x10, back), 1);
  EXPECT_EQ(std::memcmp(hold, back, sizeof hold), 0);

  // usoResetStatus takes a null pointer for the status it would return. The status array starts at
  // 0xFF, so the 0 read back shows the reset.
  ASSERT_EQ(usoResetStatus(h, 0x10, IO_RK3741, nullptr), 1);
  uint8_t status[2] = {0xFF, 0xFF};
  ASSERT_EQ(rkGetStatus(h, 0x10, status), 1);
  EXPECT_EQ(status[0], 0);
}

TEST_F(ModulesOnSimLine, InputsCountersAndNoiseTimes) {
  TRK3742Data record{};
  ASSERT_EQ(rk3742GetData(h, 0x11, &record), 1);
  EXPECT_EQ(record.status, IO_RK3742_READ_BOTH);
  EXPECT_EQ(record.inputs[0], 0x05);
  // The seeded counter2 = 1000 appears in bytes 4 and 5, low byte first. Clearing with mask 15
  // then zeroes byte 4.
  EXPECT_EQ(record.counters[4] | record.counters[5] << 8, 1000);
  ASSERT_EQ(rk3742ClearICount(h, 0x11, 15), 1);
  uint8_t counters[IO_RK3742_COUNTERS_SIZE];
  ASSERT_EQ(rk3742GetICount(h, 0x11, counters), 1);
  EXPECT_EQ(counters[4], 0);
  uint8_t times[IO_RK3742_NEW_TIME_NOISE_SIZE];
  EXPECT_EQ(rkNew3742GetTimeNoise(h, 0x11, 0, times), 1);
  EXPECT_EQ(rk3742GetTimeNoise(h, 0x11, 0, times), 0) << "firmware 242 answers the 17-byte form";
}

TEST_F(ModulesOnSimLine, AnalogOutputLevelAndConfiguration) {
  const uint8_t config[IO_RK3747_CONFIG_SIZE] = {10, 0, 20, 0, 2};
  ASSERT_EQ(rkSetConfig3747(h, 0x12, config), 1);
  uint8_t back[IO_RK3747_CONFIG_SIZE] = {};
  ASSERT_EQ(rkGetConfig3747(h, 0x12, back), 1);
  EXPECT_EQ(std::memcmp(config, back, sizeof config), 0);
  // rkGetDACValue(2, 10.0) gives 32767, half of the full scale of 20 for range 2. Decoding with
  // data[6] as the range gives 20 × 32767 / 65535 ≈ 9.99985, which is within 0.001 of 10.
  ASSERT_EQ(rk3747Activate(h, 0x12, rkGetDACValue(2, 10.0), 0), 1);
  uint8_t data[IO_RK_DATA_SIZE] = {};
  ASSERT_EQ(rkGet3747Data(h, 0x12, data), 1);
  const int level = data[0] | data[1] << 8;
  EXPECT_EQ(level, 32767);
  EXPECT_NEAR(rkGetRealValue(data[6], level), 10.0, 0.001);
}

TEST_F(ModulesOnSimLine, AnalogInputTableWrittenReadAndClosed) {
  uint8_t data[IO_RK3750_DATA_SIZE] = {};
  ASSERT_EQ(rkGet3750Data(h, 0x13, data), 1);
  EXPECT_EQ(data[0], 16);
  EXPECT_EQ(data[3] | data[4] << 8, 12000);
  // Blocks 0, 31 and 63 are the first, a middle and the last block the library accepts. The cast
  // keeps only the low byte, so block 63 writes 248 to 255 (504 mod 256 onward), the same bytes as
  // block 31.
  for (int block : {0, 31, 63}) {
    SCOPED_TRACE(block);
    uint8_t written[8], read[8] = {};
    for (int i = 0; i < 8; ++i) written[i] = static_cast<uint8_t>(block * 8 + i);
    ASSERT_EQ(rk3750WriteTableBlock(h, 0x13, block, written), 1);
    ASSERT_EQ(rk3750ReadTableBlock(h, 0x13, block, read), 1);
    EXPECT_EQ(std::memcmp(written, read, 8), 0);
  }
  const uint8_t info[8] = {0xF6, 5, 'K', 'T', 'C', 0, 0, 0};
  uint8_t infoBack[8] = {};
  ASSERT_EQ(rk3750WriteTableInfo(h, 0x13, info), 1);
  ASSERT_EQ(rk3750ReadTableInfo(h, 0x13, infoBack), 1);
  EXPECT_EQ(std::memcmp(info, infoBack, 8), 0);
  // Flag 0 ends the table without the guard word and flag 1 ends it with the guard word. Bit 0x10
  // of data[2] shows which one was used.
  ASSERT_EQ(rk3750WriteTableEnd(h, 0x13, 0), 1);
  ASSERT_EQ(rkGet3750Data(h, 0x13, data), 1);
  EXPECT_TRUE(data[2] & 0x10) << "a table closed without the guard is the user's";
  ASSERT_EQ(rk3750WriteTableEnd(h, 0x13, 1), 1);
  ASSERT_EQ(rkGet3750Data(h, 0x13, data), 1);
  EXPECT_FALSE(data[2] & 0x10) << "the guard word makes it the maker's";
}

TEST_F(ModulesOnSimLine, DisplayLinesAndBlinking) {
  char upper[] = "12.345678";
  // The call cuts the caller's own buffer to eight characters, so the nine-character "12.345678"
  // becomes "12.34567".
  ASSERT_EQ(rkSet3751Text(h, 0x14, 0, upper), 1);
  EXPECT_STREQ(upper, "12.34567");
  char lower[] = "OK";
  ASSERT_EQ(rkSet3751Text(h, 0x14, 1, lower), 1);
  ASSERT_EQ(rkDisplayBlink3751(h, 0x14, 1), 1);
  uint8_t config[IO_RK3751_CONFIG_SIZE] = {};
  ASSERT_EQ(rkGetConfig3751(h, 0x14, config), 1);
  EXPECT_EQ(config[1], 1);
  bool shown = false;
  // Once written, both display lines show up in brackets in the simulator's device descriptions.
  for (const std::string& d : sim().line().describeDevices()) shown |= d.find("[12.34567] [OK]") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST_F(ModulesOnSimLine, TemperaturesByTheSensorCount) {
  uint8_t count[2] = {};
  ASSERT_EQ(rk3758GetSensorCount(h, 0x15, count), 1);
  ASSERT_EQ(count[0], 3);
  uint8_t records[IO_RK3758_MAX_ADDRESSED * IO_RK3758_RECORD_SIZE] = {};
  ASSERT_EQ(rk3758GetTemperature(h, 0x15, records, count[0]), 1);
  // Temperatures come in sixteenths of a degree: 25.0625 × 16 = 401, −10 × 16 = −160 and 40.5 × 16
  // = 648. Addressed records are ten bytes apart; plain values are two bytes apart.
  EXPECT_EQ(static_cast<int16_t>(records[0] | records[1] << 8), 401);
  EXPECT_EQ(static_cast<int16_t>(records[10] | records[11] << 8), -160);
  uint8_t plain[IO_RK3758_MAX_PLAIN * 2 + 1] = {};
  ASSERT_EQ(rk3758GetTemperature2(h, 0x15, plain, count[0]), 1);
  EXPECT_EQ(static_cast<int16_t>(plain[4] | plain[5] << 8), 648);
  // The byte after the three plain values reads 0x07.
  EXPECT_EQ(plain[6], 0x07);
  EXPECT_EQ(rk3758GetTemperature(h, 0x15, records, 4), 0) << "more sensors than the module has";
}

TEST_F(ModulesOnSimLine, PositionCountAndDirection) {
  ASSERT_EQ(rkSetCountPosition(h, 0x16, 17, 1), 1);
  uint8_t count = 0, direction = 0;
  ASSERT_EQ(rkGetCountPosition(h, 0x16, &count, &direction), 1);
  EXPECT_EQ(count, 17);
  EXPECT_EQ(direction, 1);
}

TEST_F(ModulesOnSimLine, SensorAndFrequencyModules) {
  ASSERT_EQ(rk3794SetDiapason(h, 0x17, 1), 1);
  uint8_t data[IO_RK3794_DATA_SIZE] = {};
  ASSERT_EQ(rk3794GetData(h, 0x17, data), 1);
  EXPECT_EQ(data[1] | data[2] << 8, 980);
  // Range point and zero shift share command 160 and differ only in the first parameter, 1 or 2.
  // data[3] reads back whichever came last.
  EXPECT_EQ(data[3], 1);
  ASSERT_EQ(rk3794SetShiftZero(h, 0x17, 0x0102), 1);
  ASSERT_EQ(rk3794GetData(h, 0x17, data), 1);
  EXPECT_EQ(data[3], 2);

  uint8_t measured[IO_RK3791_DATA_SIZE] = {};
  ASSERT_EQ(rk3791GetData(h, measured), 1);
  // measured[6] goes from 0 to 1 once a start has been sent.
  EXPECT_EQ(measured[6], 0) << "nothing measured before a start";
  ASSERT_EQ(rk3791Start(h), 1);
  ASSERT_EQ(rk3791GetData(h, measured), 1);
  EXPECT_EQ(measured[6], 1);
  // The count travels as high = count div 65535 and low = count mod 65535.
  EXPECT_EQ(measured[0] | measured[1] << 8 | measured[2] << 16 | measured[3] << 24, 307400);
  EXPECT_EQ(measured[4] | measured[5] << 8, 6857);
}

TEST_F(ModulesOnSimLine, ConverterSpeedsBehindTheWriteEnableCode) {
  TFirmwareConst unlock{IO_FW_WRITE_ENABLE_CODE, 0};
  // Despite the setter's name, IO_CFG_GET_FIRMWARE fills unlock with the write-enable code. Its
  // low byte is then sent as the first parameter of the unlock command, which must come before the
  // speed change.
  xSetDLLConfig(IO_CFG_GET_FIRMWARE, &unlock);
  uint8_t p[9] = {};
  uint8_t speeds[2] = {};
  ASSERT_EQ(ipcCmdRun(h, IO_CONVERTER_ADDRESS, IO_CONVCMD_SPEEDS, p, speeds, 2, 0, 0), 1);
  EXPECT_EQ(speeds[0], 2);  // 9600
  p[0] = static_cast<uint8_t>(unlock.value);
  ASSERT_EQ(ipcCmdRun(h, IO_CONVERTER_ADDRESS, IO_CONVCMD_UNLOCK, p, nullptr, 0, 0, 0), 1);
  const uint8_t codes[9] = {2, 1};
  ASSERT_EQ(ipcCmdRun(h, IO_CONVERTER_ADDRESS, IO_CONVCMD_SET_SPEEDS, codes, nullptr, 0, 0, 0), 1);
  // Cleared so the unlock code left in p does not travel as parameters of the last speed read.
  std::memset(p, 0, sizeof p);
  ASSERT_EQ(ipcCmdRun(h, IO_CONVERTER_ADDRESS, IO_CONVCMD_SPEEDS, p, speeds, 2, 0, 0), 1);
  EXPECT_EQ(speeds[1], 1);  // RS-485 at 19200
}

}  // namespace
