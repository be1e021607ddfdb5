#include "pipe_exchange.h"

#include "pipe_block.h"

namespace io4710 {

bool pipeExchange(const ChannelRef& c, uint16_t address, uint8_t command, const uint8_t* params, uint8_t* buffer,
                  size_t expected, uint8_t preFlags, uint32_t preValue) {
  PipeBlock request;
  request.command = command;
  request.address = address;
  request.dataCount = static_cast<uint32_t>(expected);
  request.preValue = preValue;
  request.preFlags = preFlags;
  uint8_t block[kPipeBlockSize];
  packPipeBlock(request, block);
  uint8_t parameters[kPipeParamCount] = {};
  if (params)
    for (uint32_t i = 0; i < kPipeParamCount; ++i) parameters[i] = params[i];
  auto& t = *c.transport;
  if (t.write(block, sizeof block) != sizeof block) return false;
  if (t.write(parameters, sizeof parameters) != sizeof parameters) return false;
  if (t.readWithin(block, sizeof block, kPipeReplyTimeoutMs) != sizeof block) return false;
  const PipeBlock reply = unpackPipeBlock(block);
  if (reply.mark != kPipeMark) return false;
  if (reply.result == 0) return false;
  if (expected == 0) return true;
  // The caller's buffer holds exactly `expected` bytes: never take more, and
  // a reply that brings fewer is not a success.
  if (reply.dataCount != expected || !buffer) return false;
  return t.readWithin(buffer, reply.dataCount, kPipeReplyTimeoutMs) == reply.dataCount;
}

}  // namespace io4710
