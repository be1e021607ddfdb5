#pragma once
// Raw sends and reads on a channel, with their statistics.
#include <cstddef>
#include <cstdint>

#include "channel_table.h"

namespace io4710 {

// Discards input nobody read, then writes all bytes. True when all went.
bool sendData(const ChannelRef& c, const uint8_t* data, size_t length);
// Reads exactly `length` bytes within the read timeout; error 2 when fewer came.
// `got` (optional) receives the count that did come.
bool readData(const ChannelRef& c, uint8_t* buffer, size_t length, size_t* got = nullptr);

}  // namespace io4710
