#pragma once
// One command over a network channel: the remote PC runs it on its line.
#include <cstdint>

#include "channel_table.h"

namespace io4710 {

// The reply must echo the request's mark, command and address and bring
// exactly the data asked for. A reply refused, cut short or later than the
// transport's reply timeout drops the connection: whatever the server still
// sends could be taken for the next command's answer. The next exchange
// connects afresh.
bool pipeExchange(const ChannelRef& c, uint16_t address, uint8_t command, const uint8_t* params, uint8_t* buffer,
                  size_t expected, uint8_t preFlags, uint32_t preValue);

}  // namespace io4710
