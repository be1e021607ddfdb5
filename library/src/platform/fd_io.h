#pragma once
// Reads and writes on a non-blocking descriptor against a total deadline.
#include <cstddef>
#include <cstdint>

namespace io4710::platform {

struct FdResult {
  size_t count = 0;
  bool hangup = false;  // the peer went away or the descriptor failed
};

// Returns once `length` bytes were read, or when the deadline passes. On a
// stream a read of 0 is its end; on a terminal it only means "nothing yet".
FdResult readFor(int fd, uint8_t* buffer, size_t length, int32_t timeoutMs, bool stream);
// Returns once `length` bytes were written, or when the deadline passes. On a
// socket a peer that went away fails the write instead of raising SIGPIPE.
FdResult writeFor(int fd, const uint8_t* data, size_t length, int32_t timeoutMs, bool socket = false);

// Translates errno of a failed open into the codes the texts expect:
// 2 not found, 5 busy or denied.
int32_t openErrorCode(int err);

}  // namespace io4710::platform
