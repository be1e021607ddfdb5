/*
 * Runs device commands on a channel. cmdRun checks its arguments, finds the channel and holds its
 * lock for the whole exchange, unless the caller or this thread already holds it. A network
 * channel then goes to pipeExchange. Any other channel goes to runOnLine, which sends the flagged
 * pre-commands in the fixed kPreCommands order, settles the line, sends the request and reads the
 * answer through readOwnAnswer, which drops answers from other devices. Pauses separate the steps.
 * The exported wrappers narrow their integer arguments and differ only in the run options they
 * pass.
 */
#include "commands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "channel_table.h"
#include "command_codes.h"
#include "decode_le.h"
#include "errors.h"
#include "frame_trace.h"
#include "frames.h"
#include "io4710/channels.h"
#include "io4710/commands.h"
#include "io4710/run_now.h"
#include "line_settle.h"
#include "pipe_exchange.h"
#include "platform/clock.h"
#include "runner_timing.h"
#include "sequence_hold.h"
#include "settings.h"
#include "trace.h"

namespace io4710 {
namespace {

// Holds the channel's lock for one command, releasing it on every path.
// A caller that already holds it (a sequence of several commands) says so.
class LockHold {
 public:
  // A lock the caller already holds counts as obtained without waiting. Otherwise the hold waits
  // up to lockWaitMs() and checks for the Obtained result.
  LockHold(const ChannelRef& c, bool alreadyHeld) : c_(c), owned_(!alreadyHeld) {
    obtained_ = alreadyHeld || c_.lock->wait(lockWaitMs()) == platform::AutoResetEvent::Obtained;
  }
  // The lock is released only when this hold took it itself. A caller-held lock stays held for the
  // rest of the caller's sequence.
  ~LockHold() {
    if (obtained_ && owned_) c_.lock->set();
  }
  bool obtained() const { return obtained_; }

 private:
  // Only a reference is kept, so the ChannelRef must outlive the hold. In cmdRun, `c` is declared
  // before `hold` and is therefore destroyed after it.
  const ChannelRef& c_;
  bool owned_;
  bool obtained_ = false;
};

struct PreCommand {
  uint8_t flag;
  uint8_t command;
};

constexpr PreCommand kPreCommands[] = {
    {cmd::PreWriteEnable, cmd::WriteEnable},
    {cmd::PreFactoryUnlock, cmd::FactoryUnlock},
    {cmd::PrePassword0, cmd::PresentPassword},
    {cmd::PrePassword1, cmd::PresentPassword},
};

// All nine bytes are zeroed first, so a flag outside the four known ones sends an all-zero
// parameter block.
void preCommandParams(uint8_t flag, uint32_t preValue, uint8_t* params) {
  std::memset(params, 0, kParamBytes);
  switch (flag) {
    case cmd::PreWriteEnable:
      params[0] = static_cast<uint8_t>(firmwareConstant(IO_FW_WRITE_ENABLE_CODE));
      break;
    case cmd::PreFactoryUnlock:
      le::put32(params, firmwareConstant(IO_FW_FACTORY_UNLOCK));
      break;
    case cmd::PrePassword0:
    case cmd::PrePassword1:
      le::put32(params, preValue);
      params[4] = flag == cmd::PrePassword1 ? 1 : 0;
      break;
  }
}

// Sends one request; counts command and address first.
bool sendRequest(const ChannelRef& c, uint16_t address, uint8_t command, const uint8_t* params) {
  uint8_t frame[kRequestSize];
  buildRequest(frame, address, command, params);
  // The counters are updated before sending, so they show the last command even when the send
  // fails.
  c.stats->set(StatLastCommand, command);
  c.stats->set(StatLastAddress, address);
  return frameSendRequest(c, frame);
}

// Reads the answer of `address`. An answer from another device is a late one
// meant for an earlier exchange: taking it would hand one device's data to
// another, so it is dropped and the wait goes on for ours while the answer's
// time-out lasts. A broadcast takes whoever answers.
bool readOwnAnswer(const ChannelRef& c, uint16_t address, uint16_t* responder, uint8_t* buffer, size_t expected) {
  auto& clock = platform::clock();
  // The deadline is fixed once, from the time-out for a request plus the expected answer. It is
  // checked only after a foreign answer, so each retry may still run a full read.
  const int64_t deadline = clock.nowMs() + c.transport->readTimeoutMs(kRequestSize + expected);
  std::vector<uint8_t> answer(expected);
  for (;;) {
    *responder = address;  // stays so unless a header with a good CRC came
    std::fill(answer.begin(), answer.end(), 0);
    answerBegin();
    const bool ok = frameReadAll(c, responder, answer.data(), expected);
    // The answer is copied out even when the read failed; it was zero-filled before the read, and
    // the read's result is returned.
    if (address == cmd::BroadcastAddress || *responder == address) {
      answerEmit(c);
      std::memcpy(buffer, answer.data(), expected);
      return ok;
    }
    answerEmit(c, IO_FRAME_ADDRESS);
    uint8_t foreign[2];
    le::put16(foreign, *responder);
    traceRecord("    ForeignAnswer: ", foreign, 2);
    if (clock.nowMs() >= deadline) return false;
  }
}

bool runOnLine(const ChannelRef& c, uint16_t address, uint8_t command, const uint8_t* params, uint8_t* buffer,
               size_t expected, uint8_t preFlags, uint32_t preValue, int32_t requestPause) {
  auto& clock = platform::clock();
  // Pre-commands get no answer read. Each one is followed by the request pause, and by the extra
  // pre-command pause only if it was sent. A failed pre-command ends the run before the main
  // request.
  for (const PreCommand& pre : kPreCommands) {
    if (!(preFlags & pre.flag)) continue;
    uint8_t preParams[kParamBytes];
    preCommandParams(pre.flag, preValue, preParams);
    const bool sent = sendRequest(c, address, pre.command, preParams);
    clock.sleepMs(requestPause);
    if (!sent) return false;
    clock.sleepMs(preCommandPauseMs());
  }
  // Settling happens only when an answer is expected; a write-only command goes straight out.
  if (expected > 0) settleBefore(c, address);
  bool ok = sendRequest(c, address, command, params);
  if (ok && expected > 0) {
    clock.sleepMs(requestPause);
    uint16_t responder = 0;
    ok = readOwnAnswer(c, address, &responder, buffer, expected);
    noteExchange(c, address, ok);
    if (command == cmd::ReadAddress && expected >= 2) {
      le::put16(buffer, responder);
    }
  }
  // The trailing pause runs even after a failure, so the line is always paced before the next
  // command.
  clock.sleepMs(requestPause);
  return ok;
}

}  // namespace

int32_t cmdRun(int32_t handle, uint16_t address, uint8_t command, const uint8_t* params, void* buffer,
               int32_t expected, uint8_t preFlags, uint32_t preValue, const RunOptions* options) {
  // expected 0 allows a null buffer; a negative count, or a missing buffer when bytes are
  // expected, sets ErrBadParameter.
  if (expected < 0 || (expected > 0 && !buffer)) {
    setLastError(ErrBadParameter);
    return 0;
  }
  const ChannelRef c = findChannel(handle);
  if (!c) return 0;
  uint8_t zeros[kParamBytes] = {};
  // A null parameter block is sent as nine zero bytes.
  if (!params) params = zeros;
  LockHold hold(c, (options && options->lockHeld) || heldByThisThread(handle));
  if (!hold.obtained()) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  const size_t count = static_cast<size_t>(expected);
  // Network channels skip the request pause and the pre-command loop here; the pre-command flags
  // and value are handed to pipeExchange.
  if (c.canalMode == IO_CANAL_NETWORK)
    return pipeExchange(c, address, command, params, out, count, preFlags, preValue) ? 1 : 0;
  // -1 selects the library setting. ipcCmdRunNow passes 0, which means no pause at all.
  const int32_t pause = options && options->requestPauseMs >= 0 ? options->requestPauseMs : requestPauseMs();
  return runOnLine(c, address, command, params, out, count, preFlags, preValue, pause) ? 1 : 0;
}

}  // namespace io4710

using namespace io4710;

// Zeroes all nine bytes and sets byte 0. It returns `first` even when `block` is null.
IO4710_API uint8_t _MakeParametrs(uint8_t* block, uint8_t first) {
  if (block) {
    std::memset(block, 0, kParamBytes);
    block[0] = first;
  }
  return first;
}

IO4710_API int32_t ipcCmdRun(io_handle_t handle, int32_t address, int32_t command, const uint8_t* parameters,
                             void* buffer, int32_t expected, int32_t preFlags, uint32_t preValue) {
  // The address is cut to 16 bits, and the command and pre-command flags to 8 bits; for example,
  // command 0x1FF becomes 0xFF.
  return cmdRun(handle, static_cast<uint16_t>(address), static_cast<uint8_t>(command), parameters, buffer, expected,
                static_cast<uint8_t>(preFlags), preValue);
}

IO4710_API int32_t ipcCmdRunNow(io_handle_t handle, int32_t address, int32_t command, const uint8_t* parameters,
                                void* buffer, int32_t expected, int32_t preFlags, uint32_t preValue) {
  RunOptions immediate;
  immediate.requestPauseMs = 0;
  return cmdRun(handle, static_cast<uint16_t>(address), static_cast<uint8_t>(command), parameters, buffer, expected,
                static_cast<uint8_t>(preFlags), preValue, &immediate);
}

IO4710_API int32_t cmdRunDevice(io_handle_t handle, const TDeviceCommand* record) {
  if (!record) {
    setLastError(ErrBadParameter);
    return 0;
  }
  return cmdRun(handle, record->address, record->command, record->parameters, record->buffer, record->expected,
                record->preFlags, record->preValue);
}
