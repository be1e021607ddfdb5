// What a device sends back: the first two bytes choose how many data bytes
// the reader expects, the rest is the line.
#include <memory>
#include <vector>

#include "frames.h"
#include "memory_transport.h"

using namespace io4710;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t expected = (data[0] | (data[1] << 8)) % 2048;
  Statistics stats{};
  stats.clear();
  ChannelRef c;
  c.transport = std::make_shared<fuzzing::MemoryTransport>(data + 2, size - 2);
  c.stats = &stats;
  std::vector<uint8_t> buffer(expected);
  uint16_t address = 0;
  frameReadAll(c, &address, buffer.data(), expected);
  return 0;
}
