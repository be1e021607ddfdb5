/*
 * Sends and reads raw bytes on a channel's transport and records the outcome in the channel's
 * statistics and the library's last-error state. After every write or read, successful or not, the
 * transport's line-error bits become the last line errors and are ORed into the statistics. Byte
 * counts are added only for complete transfers. The exported _comSendData and _comReadData check
 * the handle, buffer and length before calling these.
 */
#include "line_io.h"

#include "errors.h"
#include "io4710/frames.h"
#include "trace.h"

namespace io4710 {
namespace {

void noteLineErrors(const ChannelRef& c) {
  const uint32_t mask = c.transport->takeLineErrors();
  setLastLineErrors(mask);
  c.stats->orBits(StatLineErrors, mask);
}

}  // namespace

bool sendData(const ChannelRef& c, const uint8_t* data, size_t length) {
  // Purging first keeps bytes left over from an earlier exchange from being read as the answer to
  // this send.
  c.transport->purge();
  const size_t sent = c.transport->write(data, length);
  noteLineErrors(c);
  if (sent != length) {
    c.stats->add(StatFailedWrites);
    return false;
  }
  c.stats->add(StatBytesSent, static_cast<uint32_t>(length));
  return true;
}

bool readData(const ChannelRef& c, uint8_t* buffer, size_t length, size_t* got) {
  const size_t n = c.transport->read(buffer, length);
  noteLineErrors(c);
  if (got) *got = n;
  if (n == length) {
    c.stats->add(StatBytesReceived, static_cast<uint32_t>(length));
    return true;
  }
  c.stats->add(StatFailedReads);
  // Besides the failed-read count, each failure counts as empty when nothing came and as short
  // when some bytes did.
  c.stats->add(n == 0 ? StatEmptyReads : StatShortReads);
  setLastError(ErrShortRead);
  return false;
}

}  // namespace io4710

using namespace io4710;

IO4710_API int32_t _comSendData(io_handle_t handle, const uint8_t* data, int32_t length) {
  const ChannelRef c = findChannel(handle);
  // A negative length or a null pointer is refused before any transport call, so nothing is sent
  // or counted.
  if (!c || !data || length < 0) return 0;
  return sendData(c, data, static_cast<size_t>(length)) ? 1 : 0;
}

IO4710_API int32_t _comReadData(io_handle_t handle, uint8_t* buffer, int32_t length) {
  const ChannelRef c = findChannel(handle);
  if (!c || !buffer || length < 0) return 0;
  return readData(c, buffer, static_cast<size_t>(length)) ? 1 : 0;
}
