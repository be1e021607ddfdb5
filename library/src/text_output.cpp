// Unframed text to a port (modems and the like).
#include <cstring>
#include <string>

#include "channel_table.h"
#include "io4710/frames.h"
#include "line_io.h"

using namespace io4710;

namespace {

constexpr size_t kReplyBytes = 10;

int32_t outString(io_handle_t handle, const char* text, uint8_t* reply, bool withCr) {
  const ChannelRef c = findChannel(handle);
  if (!c || !text) return 0;
  std::string line(text);
  if (withCr) line += '\r';
  if (!sendData(c, reinterpret_cast<const uint8_t*>(line.data()), line.size())) return 0;
  if (reply) {
    std::memset(reply, 0, kReplyBytes);
    c.transport->read(reply, kReplyBytes);  // whatever comes; the outcome is not reported
  }
  return 1;
}

}  // namespace

IO4710_API int32_t mdOutString(io_handle_t handle, const char* text, uint8_t* reply) {
  return outString(handle, text, reply, false);
}

IO4710_API int32_t mdOutStringCR(io_handle_t handle, const char* text, uint8_t* reply) {
  return outString(handle, text, reply, true);
}
