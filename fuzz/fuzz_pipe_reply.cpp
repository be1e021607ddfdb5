// What a remote PC sends back on a network channel.
#include <memory>
#include <vector>

#include "memory_transport.h"
#include "pipe_exchange.h"

using namespace io4710;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Byte 0 times three sets the expected reply length, from 0 to 765, and the buffer is exactly
  // that size.
  const size_t expected = data[0] * 3u;
  Statistics stats{};
  ChannelRef c;
  c.transport = std::make_shared<fuzzing::MemoryTransport>(data + 1, size - 1);
  c.stats = &stats;
  c.canalMode = 4;
  std::vector<uint8_t> buffer(expected);
  const uint8_t params[9] = {};
  pipeExchange(c, 1, 7, params, buffer.data(), expected, 0, 0);
  return 0;
}
