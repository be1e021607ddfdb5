// The simulator's seed text: any text is a set-up or a SeedError naming a line.
#include <string_view>

#include "seed/seed.h"
#include "seed/seed_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    (void)morvell::sim::loadSeed(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const morvell::sim::SeedError&) {
  }
  return 0;
}
