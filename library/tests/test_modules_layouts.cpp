// Module operations: command codes, parameter layouts, pre-commands and the
// number of answer bytes each one takes, one table for every operation.
#include <gtest/gtest.h>

#include <functional>

#include "fake_line.h"
#include "io4710.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

// Builds the nine parameter bytes of a request frame. The given values fill it from the front and
// the rest stay zero, so a caller passes at most nine. For example, params({7, 0, 0x34, 0x12})
// gives {7, 0, 0x34, 0x12, 0, 0, 0, 0, 0}: the set-address layout, with old address 7 and new
// address 0x1234, each low byte first.
Bytes params(std::initializer_list<int> bytes) {
  Bytes p(9, 0);
  int i = 0;
  for (int b : bytes) p[i++] = static_cast<uint8_t>(b);
  return p;
}

// Guards of the library's firmware table at their defaults.
constexpr int kTuGuardLo = 0xA5, kTuGuardHi = 0x5A;
// The close-table case expects this pair as its parameters when asked to close (flag 1). Ending
// with flag 0 sends all-zero parameters instead.
constexpr int kTableGuardLo = 0xEE, kTableGuardHi = 0xFF;

// Relies on the base fixture for three things: the handle, the transport (whose fed responses
// answer the reads that follow), and the log of written frames.
class ModuleLayouts : public FakeLineTest {};

// Each case runs one operation against the fake line and checks every frame it wrote. It checks
// the frame size, the address in bytes 4 and 5 (low byte first) and the command in byte 6. It also
// checks the nine parameters of the last frame and that exactly the expected number of answer
// bytes reached out.
TEST_F(ModuleLayouts, EveryOperationSendsItsCommandAndTakesItsAnswer) {
  // Written into out before each call, so any byte an operation stores beyond its answer shows up
  // as a changed sentinel.
  constexpr int kSentinel = 0xEE;
  // 300 bytes leave room well past the largest answer in the table, which is 32 bytes.
  uint8_t out[300];
  const uint8_t block[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const uint8_t value = 0x81;
  // Declared outside the table so the lambda of the address case, which captures by reference,
  // writes into it.
  uint16_t address = 0;
  // Settings writes show up as sequence {1, n}: pre-command 1 goes before command n. Operations
  // can share a command and differ only in their parameters. Table block 63 and table info both
  // send 122, with 63 and 64. Blink and clear display both send 131, and any blink value other
  // than 1 goes out as 0.
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    int address;                // address of the request frame
    std::vector<int> sequence;  // commands written, pre-commands first
    Bytes last;                 // parameters of the command itself
    int answer;                 // answer bytes the operation reads into `out` (0: none, -1: elsewhere)
  } cases[] = {
      {"status", [&] { return rkGetStatus(handle, 7, out); }, 7, {0}, params({}), 2},
      {"address", [&] { return rkGetAddress(handle, 7, &address); }, 7, {2}, params({}), -1},
      {"set address", [&] { return rkSetAddress(handle, 7, 0x1234); }, 7, {3}, params({7, 0, 0x34, 0x12}), 0},
      {"identity", [&] { return rkGetType(handle, 7, out); }, 7, {8}, params({}), 32},
      {"reset status", [&] { return rkResetStatus(handle, 7); }, 7, {89}, params({}), 0},
      {"set outputs", [&] { return rkSetDOut(handle, 7, IO_DOUT_XOR, &value); }, 7, {80},
       params({2, 0x81, kTuGuardLo, kTuGuardHi}), 0},
      {"outputs", [&] { return rkGetDOut(handle, 7, out); }, 7, {81}, params({}), 10},
      {"set output config", [&] { return rkSetDOutCfg(handle, 7, block); }, 7, {1, 82},
       params({1, 2, 3, 4, 5, 6, 7, 8, 9}), 0},
      {"output config", [&] { return rkGetDOutCfg(handle, 7, out); }, 7, {83}, params({}), 9},
      {"set hold times", [&] { return rkSetDOutTime(handle, 7, block); }, 7, {1, 84}, params({1, 2, 3, 4, 5, 6, 7, 8}), 0},
      {"hold times", [&] { return rkGetDOutTime(handle, 7, out); }, 7, {85}, params({}), 8},
      {"counters", [&] { return rk3742GetICount(handle, 7, out); }, 7, {96}, params({}), 16},
      {"clear counters", [&] { return rk3742ClearICount(handle, 7, 15); }, 7, {97}, params({15}), 0},
      {"inputs", [&] { return rk3742GetDIn(handle, 7, out); }, 7, {98}, params({}), 10},
      {"set contact noise", [&] { return rk3742SetContactNoise(handle, 7, block); }, 7, {1, 99},
       params({1, 2, 3, 4, 5, 6, 7, 8, 9}), 0},
      {"contact noise", [&] { return rk3742GetContactNoise(handle, 7, out); }, 7, {100}, params({}), 9},
      {"mode sense", [&] { return rk3742SetModeSense(handle, 7, 1); }, 7, {1, 101}, params({1}), 0},
      {"noise times", [&] { return rk3742GetTimeNoise(handle, 7, 3, out); }, 7, {102}, params({3}), 16},
      {"noise times, new form", [&] { return rkNew3742GetTimeNoise(handle, 7, 0, out); }, 7, {102}, params({}), 17},
      {"fix data", [&] { return rk3742FixData(handle, 7, block); }, 7, {104}, params({1, 2, 3, 4, 5, 6, 7, 8, 9}), 0},
      {"fixed data", [&] { return rk3742GetFixedData(handle, 7, out); }, 7, {105}, params({}), 26},
      {"position data", [&] { return rkGet3760Data(handle, 7, out); }, 7, {101}, params({}), 10},
      {"set positions", [&] { return rkSetCountPosition(handle, 7, 24, 1); }, 7, {1, 102}, params({24, 1}), 0},
      {"3747 config", [&] { return rkGetConfig3747(handle, 7, out); }, 7, {105}, params({}), 5},
      {"set 3747 config", [&] { return rkSetConfig3747(handle, 7, block); }, 7, {1, 112}, params({1, 2, 3, 4, 5}), 0},
      {"activate", [&] { return rk3747Activate(handle, 7, 0x1234, 0); }, 7, {113}, params({0x34, 0x12}), 0},
      {"activate with two words", [&] { return rk3747Activate(handle, 7, 0x1234, 0x5678); }, 7, {114},
       params({0x34, 0x12, 0x78, 0x56}), 0},
      {"3747 data", [&] { return rkGet3747Data(handle, 7, out); }, 7, {115}, params({}), 10},
      {"3750 data", [&] { return rkGet3750Data(handle, 7, out); }, 7, {117}, params({}), 7},
      {"3750 config", [&] { return rkGet3750Config(handle, 7, out); }, 7, {118}, params({}), 2},
      {"set 3750 config", [&] { return rkSet3750Config(handle, 7, block); }, 7, {1, 119}, params({1, 2}), 0},
      {"calibrator run", [&] { return rk3750CalibratorRun(handle, 7, 4); }, 7, {1, 120}, params({4}), 0},
      {"calibrator stop", [&] { return rk3750CalibratorStop(handle, 7); }, 7, {1, 126}, params({}), 0},
      {"3750 reset status", [&] { return rk3750ResetStatus(handle, 7); }, 7, {121}, params({}), 0},
      {"table block", [&] { return rk3750ReadTableBlock(handle, 7, 63, out); }, 7, {122}, params({63}), 8},
      {"table info", [&] { return rk3750ReadTableInfo(handle, 7, out); }, 7, {122}, params({64}), 8},
      {"write table block", [&] { return rk3750WriteTableBlock(handle, 7, 5, block); }, 7, {1, 123},
       params({5, 1, 2, 3, 4, 5, 6, 7, 8}), 0},
      {"write table info", [&] { return rk3750WriteTableInfo(handle, 7, block); }, 7, {1, 123},
       params({64, 1, 2, 3, 4, 5, 6, 7, 8}), 0},
      {"close table", [&] { return rk3750WriteTableEnd(handle, 7, 1); }, 7, {1, 124},
       params({kTableGuardLo, kTableGuardHi}), 0},
      {"end table without closing", [&] { return rk3750WriteTableEnd(handle, 7, 0); }, 7, {1, 124}, params({}), 0},
      {"3751 config", [&] { return rkGetConfig3751(handle, 7, out); }, 7, {128}, params({}), 2},
      {"set 3751 config", [&] { return rkSetConfig3751(handle, 7, block); }, 7, {1, 129}, params({1, 2}), 0},
      {"blink on", [&] { return rkDisplayBlink3751(handle, 7, 1); }, 7, {131}, params({1}), 0},
      {"blink: only 1 is on", [&] { return rkDisplayBlink3751(handle, 7, 2); }, 7, {131}, params({0}), 0},
      {"clear display", [&] { return rkDisplayClear3751(handle, 7); }, 7, {131}, params({2}), 0},
      {"current calibrator run", [&] { return rk3758TCalibrator2Run(handle, 7, 0x0102); }, 7, {133},
       params({1, 2, 1}), 0},
      {"current calibrator stop", [&] { return rk3758TCalibrator2Stop(handle, 7); }, 7, {133}, params({0}), 0},
      {"sensor init", [&] { return rk3758Init(handle, 7, 1); }, 7, {1, 134}, params({1}), 0},
      {"temperature calibrator", [&] { return rk3758TCalibrator(handle, 7, 0x0190, 3); }, 7, {1, 135},
       params({0x90, 0x01, 3}), 0},
      {"sensor count", [&] { return rk3758GetSensorCount(handle, 7, out); }, 7, {136}, params({}), 2},
      {"addressed temperatures", [&] { return rk3758GetTemperature(handle, 7, out, 3); }, 7, {137}, params({0}), 30},
      {"plain temperatures", [&] { return rk3758GetTemperature2(handle, 7, out, 3); }, 7, {137}, params({1}), 7},
      {"current calibrator value", [&] { return rk3758GetSIM(handle, 7, out); }, 7, {138}, params({}), 2},
      {"range point", [&] { return rk3794SetDiapason(handle, 7, 1); }, 7, {160}, params({1}), -1},
      {"zero shift", [&] { return rk3794SetShiftZero(handle, 7, 0x0304); }, 7, {160}, params({2, 4, 3}), -1},
      {"sensor data", [&] { return rk3794GetData(handle, 7, out); }, 7, {161}, params({}), 8},
      {"3791 start", [&] { return rk3791Start(handle); }, 128, {162}, params({}), 0},
      {"3791 data", [&] { return rk3791GetData(handle, out); }, 128, {163}, params({}), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    std::fill(std::begin(out), std::end(out), kSentinel);
    // The answer holds 1, 2, 3 and so on, in the operation's own size, or ten bytes when the
    // operation reads none into out. For example, "status" gets {1, 2} and "range point" gets {1,
    // ..., 10}.
    Bytes answer(c.answer > 0 ? c.answer : 10);
    for (size_t i = 0; i < answer.size(); ++i) answer[i] = static_cast<uint8_t>(i + 1);
    // Operations with answer 0 get no response at all. When they pass the next assertion, that
    // shows they return 1 without waiting for one.
    if (c.answer != 0) transport->feed(makeResponse(static_cast<uint16_t>(c.address), answer));
    ASSERT_EQ(c.call(), 1);
    std::vector<int> sequence;
    for (const Bytes& w : log.writes()) {
      ASSERT_EQ(w.size(), 18u);
      // For example, 3791 requests go to 128, which reads as w[4] = 0x80 and w[5] = 0.
      EXPECT_EQ(w[4] | (w[5] << 8), c.address);
      sequence.push_back(w[6]);
    }
    EXPECT_EQ(sequence, c.sequence);
    // The last frame is the command itself, since pre-commands are written first. Its parameters
    // are bytes 7 to 15.
    const Bytes w = log.writes().back();
    EXPECT_EQ(Bytes(w.begin() + 7, w.begin() + 16), c.last);
    if (c.answer > 0) {
      EXPECT_EQ(Bytes(out, out + c.answer), answer);
      // For example, for identity, out[0..31] must read 1 to 32 and out[32] must still hold 0xEE.
      EXPECT_EQ(out[c.answer], kSentinel) << "read more than its answer";
    } else if (c.answer == 0) {
      // An operation with no answer must leave out alone. For -1 the answer goes somewhere else,
      // so out is not checked.
      EXPECT_EQ(out[0], kSentinel);
    }
  }
}

// Every refused call must return 0 with last error 6, and none of them may write a frame.
TEST_F(ModuleLayouts, ArgumentsOutOfRangeSendNothing) {
  uint8_t out[300];
  const uint8_t block[9] = {};
  struct Case {
    const char* name;
    std::function<int32_t()> call;
  } cases[] = {
      {"table block 64", [&] { return rk3750ReadTableBlock(handle, 7, 64, out); }},
      {"table block -1", [&] { return rk3750ReadTableBlock(handle, 7, -1, out); }},
      {"write table block 256", [&] { return rk3750WriteTableBlock(handle, 7, 256, block); }},
      {"write table block without data", [&] { return rk3750WriteTableBlock(handle, 7, 0, nullptr); }},
      {"no sensors", [&] { return rk3758GetTemperature(handle, 7, out, 0); }},
      {"more sensors than an answer holds", [&] { return rk3758GetTemperature(handle, 7, out, 26); }},
      {"plain read of too many sensors", [&] { return rk3758GetTemperature2(handle, 7, out, 126); }},
      {"outputs without a value", [&] { return rkSetDOut(handle, 7, 0, nullptr); }},
      {"config without a block", [&] { return rkSetConfig3747(handle, 7, nullptr); }},
      {"3742 data without a record", [&] { return rk3742GetData(handle, 7, nullptr); }},
      {"address without an output", [&] { return rkGetAddress(handle, 7, nullptr); }},
      {"text without a text", [&] { return rkSet3751Text(handle, 7, 0, nullptr); }},
      {"read without a buffer", [&] { return rkGetDOut(handle, 7, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each call so that the error 6 checked next comes from this call alone.
    errClear();
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(errGetLastError(), 6);
  }
  // The log is not cleared inside the loop, so this check covers all thirteen calls together.
  EXPECT_TRUE(log.writes().empty());
  // The largest reads that fit one answer are taken.
  transport->feed(makeResponse(7, Bytes(250, 1)));
  EXPECT_EQ(rk3758GetTemperature(handle, 7, out, 25), 1);
  transport->feed(makeResponse(7, Bytes(251, 1)));
  EXPECT_EQ(rk3758GetTemperature2(handle, 7, out, 125), 1);
}

// rkGetInfo returns 0 at once, and no request frame is written for it.
TEST_F(ModuleLayouts, InformationOperationSendsNothing) {
  uint8_t out[10] = {};
  EXPECT_EQ(rkGetInfo(handle, 7, out), 0);
  EXPECT_TRUE(log.writes().empty());
}

}  // namespace
