#pragma once
// One command over a network channel: the remote PC runs it on its line.
#include <cstdint>

#include "channel_table.h"

namespace io4710 {

// How long the client waits for the remote command's reply.
inline constexpr int32_t kPipeReplyTimeoutMs = 60000;

bool pipeExchange(const ChannelRef& c, uint16_t address, uint8_t command, const uint8_t* params, uint8_t* buffer,
                  size_t expected, uint8_t preFlags, uint32_t preValue);

}  // namespace io4710
