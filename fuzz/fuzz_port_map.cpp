// The COM port map text the program passes to the library.
#include <string>

#include "settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  io4710::setPortMap(std::string(reinterpret_cast<const char*>(data), size));
  for (int port = 1; port <= 30; ++port) (void)io4710::comPortPath(port);
  return 0;
}
