#pragma once
// Request frames and the reading of responses.
#include <cstddef>
#include <cstdint>

#include "channel_table.h"

namespace io4710 {

inline constexpr size_t kRequestSize = 18;
inline constexpr size_t kPacketSize = 16;
inline constexpr size_t kHeaderData = 10;  // data bytes a header carries
inline constexpr size_t kPacketData = 14;  // data bytes a full packet carries

// The start hunt waits for the first byte as long as the channel's read
// timeout allows; from that byte on it gives up on a babbling line after this
// many bytes or this long, whichever comes first.
inline constexpr size_t kHuntByteLimit = 4096;
inline constexpr int32_t kHuntTimeLimitMs = 3000;

// Builds the 18-byte request (start bytes, address, command, parameters, CRC).
void buildRequest(uint8_t* frame, uint16_t address, uint8_t command, const uint8_t* params);

// Sets the start bytes and the CRC of a frame whose offsets 2..15 are filled,
// and writes it.
bool frameSendRequest(const ChannelRef& c, uint8_t* frame);

// Hunts the start bytes 05 64 of a response.
bool frameFindStart(const ChannelRef& c);

// Reads one response into `destination` (at most `expected` bytes); the
// responder goes to `addressOut` only from a header whose CRC is good. Adds the
// bytes delivered to `counted`; clears `crcGood` on a CRC error.
bool frameReadResponse(const ChannelRef& c, uint16_t* addressOut, uint8_t* destination, size_t expected,
                       size_t& counted, bool& crcGood);

// Reads a whole answer of `expected` bytes. False on any failure, a CRC error
// included (the answer is then read to its end first).
bool frameReadAll(const ChannelRef& c, uint16_t* addressOut, uint8_t* buffer, size_t expected);

}  // namespace io4710
