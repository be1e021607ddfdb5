#include "pipe_exchange.h"

#include "errors.h"
#include "pipe_block.h"

namespace io4710 {
namespace {

bool echoes(const PipeBlock& reply, const PipeBlock& request) {
  return reply.mark == kPipeMark && reply.command == request.command && reply.address == request.address;
}

bool exchange(platform::Transport& t, const PipeBlock& request, const uint8_t* params, uint8_t* buffer,
              size_t expected, bool& inStep) {
  inStep = false;
  uint8_t block[kPipeBlockSize];
  packPipeBlock(request, block);
  uint8_t parameters[kPipeParamCount] = {};
  if (params)
    for (uint32_t i = 0; i < kPipeParamCount; ++i) parameters[i] = params[i];
  if (t.write(block, sizeof block) != sizeof block) return false;
  if (t.write(parameters, sizeof parameters) != sizeof parameters) return false;
  const int32_t timeout = t.remoteReplyTimeoutMs();
  if (t.readWithin(block, sizeof block, timeout) != sizeof block) return false;
  const PipeBlock reply = unpackPipeBlock(block);
  if (!echoes(reply, request)) return false;
  if (reply.result == 0) {
    // A failed remote command sends nothing after its block; the stream is
    // still dropped, as after any reply that was not a success: a server
    // that misbehaves once is not trusted with the next command's answer.
    setLastError(ErrRemoteNoAnswer);
    return false;
  }
  if (reply.dataCount == 0 && expected == 0) return inStep = true;
  // The caller's buffer holds exactly `expected` bytes: never take more, and
  // a reply that brings fewer is not a success.
  if (reply.dataCount != expected || !buffer) return false;
  if (t.readWithin(buffer, reply.dataCount, timeout) != reply.dataCount) return false;
  return inStep = true;
}

}  // namespace

bool pipeExchange(const ChannelRef& c, uint16_t address, uint8_t command, const uint8_t* params, uint8_t* buffer,
                  size_t expected, uint8_t preFlags, uint32_t preValue) {
  PipeBlock request;
  request.command = command;
  request.address = address;
  request.dataCount = static_cast<uint32_t>(expected);
  request.preValue = preValue;
  request.preFlags = preFlags;
  bool inStep = false;
  const bool ok = exchange(*c.transport, request, params, buffer, expected, inStep);
  if (!ok && c.transport->peerGone()) setLastError(ErrServerClosed);
  if (!inStep) c.transport->dropConnection();
  return ok;
}

}  // namespace io4710
