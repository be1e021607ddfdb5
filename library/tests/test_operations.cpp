// Transducer operations: parameter layouts, pre-commands, pauses, decoding.
#include <gtest/gtest.h>

#include <functional>

#include "fake_line.h"
#include "io4710.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

// Fixture over the fake line: `log` records what the library writes and each sleep it takes,
// `transport` feeds replies, and `handle` is the open channel the calls use.
class Operations : public FakeLineTest {
 protected:
  // The commands written, in order, as (command, parameters) pairs.
  std::vector<std::pair<int, Bytes>> commands() {
    std::vector<std::pair<int, Bytes>> out;
    // Only 18-byte writes count as command frames: byte 6 holds the command number and bytes 7..15
    // its nine parameter bytes; writes of any other size are skipped.
    for (const Bytes& w : log.writes())
      if (w.size() == 18) out.emplace_back(w[6], Bytes(w.begin() + 7, w.begin() + 16));
    return out;
  }
};

// Builds the nine parameter bytes a frame carries, zero-padded after the given values, so
// params({7}) is {7, 0, 0, 0, 0, 0, 0, 0, 0} and params({}) is all zeros.
Bytes params(std::initializer_list<int> bytes) {
  Bytes p(9, 0);
  int i = 0;
  for (int b : bytes) p[i++] = static_cast<uint8_t>(b);
  return p;
}

}  // namespace

// Multi-byte values go out low byte first: 0x01020304 is expected as 4, 3, 2, 1, and the two
// status passwords follow the leading 1 in that order.
TEST_F(Operations, WritesCarryTheirLayoutsAndPreCommands) {
  const uint8_t tu5[5] = {1, 0, 1, 1, 0};
  const uint8_t tu8[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const uint8_t block9[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  const uint8_t frames[3] = {2, 0x34, 0x12};
  const uint8_t mask[2] = {0xF0, 0x0F};
  const TSensorSeason season{3, 5, 2, 10, 5, 3};
  // One operation per case: how to call it, the command numbers it must write in order, and the
  // parameters of the final write.
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    std::vector<int> sequence;  // commands written, pre-commands first
    Bytes last;                 // parameters of the command itself
  } cases[] = {
      {"status password", [&] { return ipcSetPasswordStatus(handle, 1, 0x11223344, 0x55667788); }, {1, 4},
       params({1, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55})},
      {"drop password", [&] { return ipcSetPasswordDrop(handle, 1, 1, 2); }, {1, 4}, params({2, 1, 0, 0, 0, 2})},
      {"present password", [&] { return ipcPresetTimePassword(handle, 1, 0xA0B0C0D0); }, {6},
       params({0xD0, 0xC0, 0xB0, 0xA0, 1})},
      {"clear password", [&] { return ipcXClearPassword(handle, 1); }, {1, 24}, params({0xD2, 0xC3, 0x81, 0x7E})},
      {"energy counters", [&] { return ipcDropCountEnergy(handle, 1, 0x01020304); }, {19}, params({4, 3, 2, 1})},
      {"impulse counters", [&] { return ipcDropCountImpuls(handle, 1, 7); }, {20}, params({7})},
      {"speed", [&] { return ipcSetSpeed(handle, 1, 38400, 5); }, {1, 21}, params({0x11, 1})},
      {"fix data", [&] { return ipcFixData(handle, 1, 99); }, {22}, params({99})},
      {"fix period", [&] { return ipcSetTimeForFixData(handle, 1, 15); }, {38}, params({15})},
      {"fix stop", [&] { return ipcBreakTimeForFixData(handle, 1); }, {38}, params({})},
      {"telecontrol", [&] { return ipcSetTU(handle, 1, tu5); }, {5}, params({1, 0, 1, 1, 0, 0xA5, 0x5A})},
      {"telecontrol 18", [&] { return ipcSetTU18(handle, 1, tu8); }, {5}, params({1, 2, 3, 4, 5, 0xA5, 0x5A, 8})},
      {"write telecontrol", [&] { return ipcWriteTU(handle, 1, 77, block9); }, {1, 6, 46},
       params({9, 8, 7, 6, 5, 4, 3, 2, 1})},
      {"setting", [&] { return ipcSetSetting(handle, 1, 77, block9); }, {1, 6, 18}, params({9, 8, 7, 6, 5, 4, 3, 2, 1})},
      {"power period", [&] { return ipcSetPowerPeriod(handle, 1, 30); }, {1, 43}, params({4, 0, 0, 0, 30})},
      {"power slices", [&] { return ipcSetConfigFrames(handle, 1, frames); }, {1, 32}, params({2, 0x34, 0x12})},
      {"curve mask", [&] { return ipcSetStopWriteCurveMask(handle, 1, mask); }, {1, 39}, params({0xF0, 0x0F})},
      {"restore curve", [&] { return ipcRestoreCrashCurve(handle, 1); }, {36}, params({})},
      {"season", [&] { return ipcSetSeason(handle, 1, &season); }, {1, 25}, params({3, 5, 2, 10, 5, 3})},
      {"clear archive", [&] { return _ipcMClear(handle, 1, 9, 0x0A0B0C0D); }, {1, 29},
       params({9, 0x0D, 0x0C, 0x0B, 0x0A})},
      {"clear tariff archive", [&] { return _ipcMTClear(handle, 1, 7); }, {1, 42}, params({7})},
  };
  // Every case must succeed, produce exactly its command sequence, and end with the expected
  // parameters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log first keeps each case's commands apart from those of the case before.
    log.clear();
    ASSERT_EQ(c.call(), 1);
    const auto written = commands();
    std::vector<int> sequence;
    for (const auto& w : written) sequence.push_back(w.first);
    EXPECT_EQ(sequence, c.sequence);
    EXPECT_EQ(written.back().second, c.last);
  }
}

// The year goes out as its last two digits, and the day of week comes last after a zero byte:
// 2026-12 (Saturday 6) the 12th 23:59:30 becomes {26, 12, 12, 23, 59, 30, 0, 6}.
TEST_F(Operations, SetTimeHasNoPauseAndLeavesTheSetting) {
  const TSystemTime t{2026, 12, 6, 12, 23, 59, 30, 0};
  ASSERT_EQ(ipcSetTime(handle, 0xFF, &t), 1);
  // The summary lists a write as W with its command and a sleep as S with its milliseconds, so
  // this is one command 23 and a zero pause.
  EXPECT_EQ(log.summary(), "W23 S0");
  const auto w = commands();
  EXPECT_EQ(w[0].second, params({26, 12, 12, 23, 59, 30, 0, 6}));
  // Starting at -1 shows whether the getter wrote anything; after the set-time call the request
  // pause must still read 0.
  int32_t setting = -1;
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &setting);
  EXPECT_EQ(setting, 0);
}

// Minute sync is command 27 with nine zero parameter bytes and a zero pause.
TEST_F(Operations, MinuteSyncIsAnEmptyCommand27WithoutPause) {
  ASSERT_EQ(ipcSyncMinute(handle, 0xFF), 1);
  EXPECT_EQ(log.summary(), "W27 S0");
  EXPECT_EQ(commands()[0].second, params({}));
}

TEST_F(Operations, SpeedCodes) {
  const std::pair<uint32_t, int32_t> codes[] = {{1200, 5},     {2400, 4},     {4800, 3},      {9600, 2}, {19200, 1},
                                                {38400, 0x11}, {57600, 0x12}, {115200, 0x13}, {14400, 0}, {0, 0}};
  // Unsupported rates such as 14400, and 0, map to code 0.
  for (const auto& [baud, code] : codes) EXPECT_EQ(xCOMSpeedSensorSpeed(baud), code) << baud;
  errClear();
  // An unsupported rate fails with error 6 before anything reaches the line.
  EXPECT_EQ(ipcSetSpeed(handle, 1, 14400, 0), 0);
  EXPECT_EQ(errGetLastError(), 6);
  EXPECT_TRUE(log.writes().empty());
  // A successful switch waits for the device to change over.
  EXPECT_EQ(ipcSetSpeedForAll(handle, 19200), 1);
  // Command 1 and then command 21 are written, and the final 450 ms sleep is the changeover wait.
  EXPECT_EQ(log.summary(), "W1 S35 S35 W21 S35 S450");
  // Switching every device leaves the port at 9600; only the channel-speed call below moves the
  // port as well.
  EXPECT_EQ(transport->speed(), 9600u);  // the port keeps its speed
  log.clear();
  EXPECT_EQ(ipcSetCanalSpeed(handle, 19200, 0), 1);
  EXPECT_EQ(transport->speed(), 19200u);
}

// Type 2 is sent in 13 parts. Each part carries its index and then its block bytes; since block[i]
// is i + 1, part 8's {8, 17, 18} is block[16..17].
TEST_F(Operations, SetpointPartsOneByOneWithTheirPauses) {
  uint8_t block[46];
  for (int i = 0; i < 46; ++i) block[i] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(ipcSetStatus(handle, 1, 2, 0x1234, block), 1);
  const auto w = commands();
  ASSERT_EQ(w.size(), 13u * 3);  // each part: write enable, password, part
  EXPECT_EQ(w[8 * 3 + 2].second, params({8, 17, 18}));          // the ninth part: 2 bytes
  EXPECT_EQ(w[9 * 3 + 2].second, params({9, 19, 20, 21}));      // the tenth: 3 bytes
  EXPECT_EQ(w[12 * 3 + 2].second, params({12, 28, 29, 30}));    // the last
  int pauses = 0;
  // One 1200 ms pause is expected after each of the 13 parts.
  for (const LineEvent& e : log.events()) pauses += e.kind == LineEvent::Sleep && e.ms == 1200;
  EXPECT_EQ(pauses, 13);

  // Type 1: the program's bytes 18..26 go to the device's 14..22.
  log.clear();
  ASSERT_EQ(ipcSetStatus(handle, 1, 1, 0x1234, block), 1);
  const auto t1 = commands();
  // Type 1 takes 10 parts. Part 7's values 19..21 are block[18..20], which land at device offsets
  // 14..16.
  ASSERT_EQ(t1.size(), 10u * 3);
  EXPECT_EQ(t1[7 * 3 + 2].second, params({7, 19, 20, 21}));
  EXPECT_EQ(t1[9 * 3 + 2].second, params({9, 25, 26, 27}));

  errClear();
  // Type 4 is refused with error 6.
  EXPECT_EQ(ipcSetStatus(handle, 1, 4, 0, block), 0);
  EXPECT_EQ(errGetLastError(), 6);
}

// The device answers 23 bytes 0x40 + i. Device bytes 0..13 fill block 0..13, and device bytes
// 14..22 fill block 18..26, so block[18] is 0x40 + 14.
TEST_F(Operations, SetpointsOfTypeOneAreExpanded) {
  Bytes device(23);
  for (int i = 0; i < 23; ++i) device[i] = static_cast<uint8_t>(0x40 + i);
  transport->feed(makeResponse(1, device));
  uint8_t block[46];
  // Prefilling with 0xEE shows that the gaps 14..17 and 27..45 are actively zeroed.
  std::fill(std::begin(block), std::end(block), 0xEE);
  ASSERT_EQ(ipcGetStatus(handle, 1, 1, block), 1);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(block[i], 0x40 + i);
  for (int i = 14; i < 18; ++i) EXPECT_EQ(block[i], 0);
  for (int i = 18; i < 27; ++i) EXPECT_EQ(block[i], 0x40 + i - 4);
  for (int i = 27; i < 46; ++i) EXPECT_EQ(block[i], 0);
  // The request mask 0x1000 goes out low byte first.
  EXPECT_EQ(commands()[0].second, params({0x00, 0x10}));  // mask 0x1000
}

TEST_F(Operations, TelecontrolStateAndErrorByte) {
  Bytes status(10, 0);
  // Byte 2 = 0x05 sets bits 0 and 2, which the read reports as outputs {1, 0, 1, 0}; byte 9 is
  // returned as the error byte.
  status[2] = 0x05;
  status[9] = 0x42;
  transport->feed(makeResponse(1, status));
  // Prefilling with 9 makes each of the four outputs show that it was written.
  uint32_t tu[4] = {9, 9, 9, 9};
  ASSERT_EQ(ipcGetTU(handle, 1, tu), 1);
  EXPECT_EQ(std::vector<uint32_t>(tu, tu + 4), (std::vector<uint32_t>{1, 0, 1, 0}));
  transport->feed(makeResponse(1, status));
  uint8_t error = 0;
  ASSERT_EQ(ipcGetError(handle, 1, &error), 1);
  EXPECT_EQ(error, 0x42);
  transport->feed(makeResponse(1, Bytes(8, 0)));
  ASSERT_EQ(ipcClearRegTU(handle, 1), 1);
  // Clearing the telecontrol register and clearing the error differ only in the ninth parameter
  // byte, 1 against 2; only the first also sets byte 0.
  EXPECT_EQ(commands().back().second, params({1, 0, 0, 0, 0, 0, 0, 0, 1}));
  transport->feed(makeResponse(1, Bytes(8, 0)));
  ASSERT_EQ(ipcClearError(handle, 1), 1);
  EXPECT_EQ(commands().back().second, params({0, 0, 0, 0, 0, 0, 0, 0, 2}));
}

TEST_F(Operations, PowerSliceKindsAreChecked) {
  // Slice kinds 0 and 4 are both refused with error 6, and nothing is written for either.
  for (uint8_t kind : {0, 4}) {
    const uint8_t block[3] = {kind, 1, 0};
    errClear();
    EXPECT_EQ(ipcSetConfigFrames(handle, 1, block), 0);
    EXPECT_EQ(errGetLastError(), 6);
  }
  EXPECT_TRUE(log.writes().empty());
  EXPECT_EQ(xDataSizeFromFramesType(3), 8);
  // A data size of 4 gives kind 2; size 3 has no kind and gives 0.
  EXPECT_EQ(xFramesTypeFromDataSize(4), 2);
  EXPECT_EQ(xFramesTypeFromDataSize(3), 0);
}

TEST_F(Operations, ClockReadsConvertTheDeviceTime) {
  // The answer is year 26, March 29, 04:05:06, then 128, then 7. The test expects 2026, 500 ms and
  // day of week 0 from these.
  transport->feed(makeResponse(1, {26, 3, 29, 4, 5, 6, 128, 7, 0}));
  TSystemTime t{};
  ASSERT_EQ(ipcGetTimePowerOFF(handle, 1, &t), 1);
  // Reading the power-off time sends a single parameter byte of 2.
  EXPECT_EQ(commands()[0].second, params({2}));
  EXPECT_EQ(t.wYear, 2026);
  EXPECT_EQ(t.wMonth, 3);
  EXPECT_EQ(t.wDay, 29);
  EXPECT_EQ(t.wHour, 4);
  EXPECT_EQ(t.wSecond, 6);
  EXPECT_EQ(t.wMilliseconds, 500);
  EXPECT_EQ(t.wDayOfWeek, 0);
}

// A device clock that holds no valid date or time of day is a failed read.
TEST_F(Operations, ClockReadsRefuseAnInvalidDeviceTime) {
  using Read = int32_t (*)(io_handle_t, int32_t, TSystemTime*);
  struct Case {
    const char* what;
    Bytes answer;
  } cases[] = {
      {"all zero (no date)", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"month 13", {26, 13, 1, 4, 5, 6, 0, 1, 0}},
      {"February 30", {26, 2, 30, 4, 5, 6, 0, 1, 0}},
      {"hour 24", {26, 3, 29, 24, 5, 6, 0, 7, 0}},
      {"minute 60", {26, 3, 29, 4, 60, 6, 0, 7, 0}},
      {"second 60", {26, 3, 29, 4, 5, 60, 0, 7, 0}},
  };
  // Every invalid answer must make each of the three clock reads return 0; a reply is fed for
  // every call.
  for (Read read : {Read{ipcGetTimeCurrent}, Read{ipcGetTimePowerON}, Read{ipcGetTimePowerOFF}})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      transport->feed(makeResponse(1, c.answer));
      TSystemTime t{};
      EXPECT_EQ(read(handle, 1, &t), 0);
    }
}

// Each 12-byte sample holds six little-endian 16-bit values in the order VA IA VB IB VC IC, and
// the decoder must pick the currents from the odd positions.
TEST(CurveDecoding, SamplesComeOutCurrentsFirst) {
  TSensorType identity{};
  identity.model = 0x4710;
  identity.variant = 0x17;
  identity.inputType = 5;
  identity.inputVoltage = 220;
  identity.inputCurrent = 5;
  uint8_t raw[3 * 12];
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 6; ++k) {
      const int16_t v = static_cast<int16_t>((s + 1) * 100 + k);  // VA IA VB IB VC IC
      raw[s * 12 + 2 * k] = static_cast<uint8_t>(v);
      raw[s * 12 + 2 * k + 1] = static_cast<uint8_t>(v >> 8);
    }
  TRealCurve out[3];
  ASSERT_EQ(xSensorCurveRealCurve(raw, out, &identity, 3), 1);
  for (int s = 0; s < 3; ++s) {
    const int base = (s + 1) * 100;
    EXPECT_DOUBLE_EQ(out[s].currentA, datGetTrueCurrentForCurve(base + 1, &identity));
    EXPECT_DOUBLE_EQ(out[s].currentB, datGetTrueCurrentForCurve(base + 3, &identity));
    EXPECT_DOUBLE_EQ(out[s].currentC, datGetTrueCurrentForCurve(base + 5, &identity));
    EXPECT_DOUBLE_EQ(out[s].voltageA, datGetTrueVoltageForCurve(base + 0, &identity));
    EXPECT_DOUBLE_EQ(out[s].voltageC, datGetTrueVoltageForCurve(base + 4, &identity));
  }
  // Distinct samples must decode to distinct values, so each output comes from its own sample.
  EXPECT_NE(out[0].currentA, out[1].currentA);
  // The fault-curve decoder returns the last filled element, which is &out[2] for three samples,
  // and nullptr for a count of 0.
  EXPECT_EQ(xSensorCrashCurveRealCrashCurve(raw, out, 3, &identity), &out[2]);
  EXPECT_EQ(xSensorCrashCurveRealCrashCurve(raw, out, 0, &identity), nullptr);
}
