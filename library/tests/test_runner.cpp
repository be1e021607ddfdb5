// The command runner: pre-commands, pauses, the lock, command 3.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fake_line.h"
#include "io4710.h"
#include "io4710/run_now.h"
#include "commands.h"
#include "runner_timing.h"

using namespace io4710;
using namespace io4710::testing;

// Adds nothing to the fake-line fixture; the tests use its handle, its log of writes and pauses,
// and its transport, which answers with what they feed it.
class Runner : public FakeLineTest {};

TEST_F(Runner, PreCommandSequencesAndPauses) {
  struct Case {
    uint8_t flags;
    const char* picture;
  } cases[] = {
      {0x00, "W18 S35"},
      {0x01, "W1 S35 S35 W18 S35"},
      {0x05, "W1 S35 S35 W6 S35 S35 W18 S35"},
      {0x11, "W1 S35 S35 W6 S35 S35 W18 S35"},
      {0x03, "W1 S35 S35 W9 S35 S35 W18 S35"},
  };
  // In each picture W<n> is a request of command n and S<ms> a pause: the main command 18 expects
  // no answer and gets one 35 ms pause, while each pre-command the flags pick (1 for bit 0, 9 for
  // bit 1, 6 for bit 2 or bit 4) gets two.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flags));
    log.clear();
    const uint8_t params[9] = {1, 2, 3};
    EXPECT_EQ(ipcCmdRun(handle, 5, 18, params, nullptr, 0, c.flags, 0x12345678), 1);
    EXPECT_EQ(log.summary(), c.picture);
  }
}

TEST_F(Runner, PreCommandParameters) {
  // Flags 0x13 pick commands 1, 9 and 6, written in that order before 46, each with its own
  // parameters.
  ASSERT_EQ(ipcCmdRun(handle, 5, 46, nullptr, nullptr, 0, 0x13, 0xA1B2C3D4), 1);
  const auto w = log.writes();
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], makeRequest(5, 1, {0xA5}));
  EXPECT_EQ(w[1], makeRequest(5, 9, {0x76, 0x72, 0x6F, 0x4D}));
  // The call's last argument 0xA1B2C3D4 goes out low byte first, D4 C3 B2 A1, followed by a 1.
  EXPECT_EQ(w[2], makeRequest(5, 6, {0xD4, 0xC3, 0xB2, 0xA1, 1}));
  EXPECT_EQ(w[3], makeRequest(5, 46));
  // The factory unlock word is a setting.
  TFirmwareConst unlock{IO_FW_FACTORY_UNLOCK, 0x01020304};
  xSetDLLConfig(IO_CFG_FIRMWARE, &unlock);
  log.clear();
  ASSERT_EQ(ipcCmdRun(handle, 5, 14, nullptr, nullptr, 0, 0x02, 0), 1);
  // The word 0x01020304 set above comes out as 4, 3, 2, 1, low byte first like the word of w[1].
  EXPECT_EQ(log.writes()[0], makeRequest(5, 9, {4, 3, 2, 1}));
}

// The converter's command 224 carries the write-enable code of command 1:
// one value, set in one place.
TEST_F(Runner, ConverterWriteEnableIsTheWriteEnableCode) {
  for (uint32_t code : {0xA5u, 0x5Au}) {
    TFirmwareConst writeEnable{IO_FW_WRITE_ENABLE_CODE, code};
    xSetDLLConfig(IO_CFG_FIRMWARE, &writeEnable);
    TFirmwareConst stray{IO_FW_CONVERTER_UNLOCK, 0x3C};
    xSetDLLConfig(IO_CFG_FIRMWARE, &stray);  // a value of its own is not kept
    TFirmwareConst converter{IO_FW_CONVERTER_UNLOCK, 0};
    // Two different codes show that the converter value follows the write-enable code; the 0x3C
    // stored for it just before is not what reads back.
    xSetDLLConfig(IO_CFG_GET_FIRMWARE, &converter);
    EXPECT_EQ(converter.value, code);
  }
}

TEST_F(Runner, RequestPauseSetting) {
  struct Case {
    int32_t setting;
    const char* picture;
  } cases[] = {{0, "W8 S35 S35"}, {100, "W8 S100 S100"}, {1, "W8 S1 S1"}};
  // A setting of 0 gives the 35 ms default and any other value is used as it is; command 8 expects
  // an answer, so the pause comes twice.
  for (const Case& c : cases) {
    log.clear();
    int32_t ms = c.setting;
    xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &ms);
    transport->feed(makeResponse(1, Bytes(10, 0)));
    uint8_t out[10];
    EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 1);
    EXPECT_EQ(log.summary(), c.picture);
  }
  int32_t got = -1;
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &got);
  EXPECT_EQ(got, 1);
}

TEST_F(Runner, PerCallZeroPauseLeavesTheSettingAlone) {
  RunOptions zero;
  zero.requestPauseMs = 0;
  // Unlike the setting, where 0 means 35 ms, a per-call 0 gives no pause; reading the setting
  // afterwards shows the call did not store it.
  EXPECT_EQ(cmdRun(handle, 0xFF, 23, nullptr, nullptr, 0, 0, 0, &zero), 1);
  EXPECT_EQ(log.summary(), "W23 S0");
  int32_t setting = -1;
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &setting);
  EXPECT_EQ(setting, 0);
}

TEST_F(Runner, RunNowHasNoPauseForThatCallOnly) {
  int32_t ms = 100;
  xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &ms);
  transport->feed(makeResponse(1, Bytes(10, 0)));
  uint8_t out[10];
  uint8_t params[9] = {1};
  // With the setting at 100 ms, this one call pauses 0 ms; the next ordinary call below pauses 100
  // ms again.
  EXPECT_EQ(ipcCmdRunNow(handle, 1, 56, params, out, 10, 0, 0), 1);
  EXPECT_EQ(log.summary(), "W56 S0 S0");  // before the answer and after it
  log.clear();
  EXPECT_EQ(ipcCmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0), 1);
  EXPECT_EQ(log.summary(), "W22 S100");
  int32_t setting = -1;
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &setting);
  EXPECT_EQ(setting, 100);
}

TEST_F(Runner, NoAnswerExpectedReadsNothing) {
  transport->feed(makeResponse(1, Bytes(10, 0)));
  EXPECT_EQ(ipcCmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0), 1);
  // With no buffer and an expected length of 0 the fed answer stays unread: the transport sees no
  // read call.
  EXPECT_EQ(transport->readCalls, 0u);
}

TEST_F(Runner, WriteFailureStopsBeforeTheCommand) {
  transport->failWrites = true;
  // The failing write is the one of pre-command 1 (flag 0x01), so command 2 is never written and
  // the call returns 0.
  EXPECT_EQ(ipcCmdRun(handle, 1, 2, nullptr, nullptr, 0, 0x01, 0), 0);
  EXPECT_EQ(log.summary(), "S35");  // the failed pre-command's pause only
}

TEST_F(Runner, ReadAddressTakesTheResponder) {
  Bytes data(10, 0x77);
  transport->feed(makeResponse(0x0042, data));
  uint8_t out[10];
  // A broadcast command 3 puts the responder's address in out[0] and out[1], low byte first
  // (0x0042 gives 0x42, 0x00), and the data from out[2].
  ASSERT_EQ(ipcCmdRun(handle, 0xFF, 3, nullptr, out, 10, 0, 0), 1);
  EXPECT_EQ(out[0], 0x42);
  EXPECT_EQ(out[1], 0x00);
  EXPECT_EQ(out[2], 0x77);
  const uint32_t* stats = comGetStatIO(handle);
  // Slots 7 and 8 hold 3 and 0xFF, the command and the address of this call.
  EXPECT_EQ(stats[7], 3u);
  EXPECT_EQ(stats[8], 0xFFu);
}

TEST_F(Runner, AnswerFromAnotherDeviceIsRefused) {
  // To the broadcast address any device may answer.
  transport->feed(makeResponse(0x0012, Bytes(10, 0x55)));
  uint8_t out[10] = {};
  EXPECT_EQ(ipcCmdRun(handle, 0xFF, 8, nullptr, out, 10, 0, 0), 1);
  EXPECT_EQ(out[0], 0x55);
  // A late answer of device 0x12 arriving while device 0x34 is asked.
  transport->feed(makeResponse(0x0012, Bytes(10, 0x66)));
  // Asking 0x34 and getting 0x12's answer fails the call; out[0] keeps the 0x55 of the broadcast
  // read.
  EXPECT_EQ(ipcCmdRun(handle, 0x34, 8, nullptr, out, 10, 0, 0), 0);
  EXPECT_NE(out[0], 0x66) << "nothing of the foreign answer reaches the caller";
}

TEST_F(Runner, DeviceRecordRunsTheSameCommand) {
  transport->feed(makeResponse(9, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  uint8_t out[10] = {};
  TDeviceCommand record{};
  record.address = 9;
  record.command = 8;
  record.buffer = out;
  record.expected = 10;
  EXPECT_EQ(cmdRunDevice(handle, &record), 1);
  EXPECT_EQ(out[9], 10);
  EXPECT_EQ(log.writes()[0], makeRequest(9, 8));
}

TEST_F(Runner, BadArgumentsAndStaleHandles) {
  EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, nullptr, 10, 0, 0), 0);  // no buffer for the answer
  EXPECT_EQ(errGetLastError(), 6);
  EXPECT_EQ(ipcCmdRun(handle + 1000, 1, 8, nullptr, nullptr, 0, 0, 0), 0);
  uint8_t block[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
  // The byte is returned and left first in the 9-byte block, the other eight set to 0.
  EXPECT_EQ(_MakeParametrs(block, 0x31), 0x31);
  EXPECT_EQ(Bytes(block, block + 9), (Bytes{0x31, 0, 0, 0, 0, 0, 0, 0, 0}));
}

class RunnerLock : public Runner {
 protected:
  // Puts back the default lock wait before the base teardown, so the short waits set here do not
  // reach later tests.
  void TearDown() override {
    setLockWaitMs(kLockWaitMs);
    Runner::TearDown();
  }
};

TEST_F(RunnerLock, BusyChannelGivesUpAfterTheWait) {
  setLockWaitMs(100);
  ASSERT_EQ(comWaitEvent(handle, 0), 0);  // somebody holds the line
  // With the lock taken, the command waits the 100 ms set above, then fails without writing.
  EXPECT_EQ(ipcCmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0), 0);
  EXPECT_TRUE(log.writes().empty());
  comSetEvent(handle);
  EXPECT_EQ(ipcCmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0), 1);
}

TEST_F(RunnerLock, WaiterRunsWhenTheHolderReleases) {
  ASSERT_EQ(comWaitEvent(handle, 0), 0);
  std::atomic<int> result{-1};
  // The thread blocks on the held lock, or finds it free if it starts after comSetEvent; either
  // way its command runs once.
  std::thread second([&] { result = ipcCmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0); });
  comSetEvent(handle);  // the holder ends its command
  second.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(log.writes().size(), 1u);
}

TEST_F(RunnerLock, CloseWakesAWaiterWhichFails) {
  ASSERT_EQ(comWaitEvent(handle, 0), 0);
  std::atomic<int> result{-1};
  // result stays -1 until ipcCmdRun returns; the polling below gives the thread at most 50 times 2
  // ms to block.
  std::thread waiter([&] { result = ipcCmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0); });
  // Give the waiter a moment to block, then close the channel under it.
  for (int i = 0; i < 50 && result == -1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Closing the channel wakes the waiting thread, whose command then fails with 0 and writes
  // nothing.
  comCloseDevice(handle);
  waiter.join();
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(log.writes().empty());
}

TEST_F(RunnerLock, SequenceHoldingTheLockRunsWithoutReleasingIt) {
  setLockWaitMs(50);
  ASSERT_EQ(comWaitEvent(handle, 0), 0);  // the caller takes the channel for a longer sequence
  RunOptions held;
  held.lockHeld = true;
  // lockHeld tells cmdRun that the caller already holds the lock: both commands run at once and
  // the lock stays taken.
  EXPECT_EQ(cmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0, &held), 1);
  EXPECT_EQ(cmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0, &held), 1);
  EXPECT_EQ(ipcCmdRun(handle, 1, 22, nullptr, nullptr, 0, 0, 0), 0);  // still held: others wait and give up
  comSetEvent(handle);
  EXPECT_EQ(log.writes().size(), 2u);
}
