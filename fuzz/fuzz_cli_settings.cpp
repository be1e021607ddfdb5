// The program's settings file as the command line reads it, and the port
// maps it takes (the setting's value and a --port-map file).
#include <string>

#include "line.h"
#include "programsettings.h"

using namespace morvell::cli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto keys = ParseIniGeneralLines(text);
  for (const auto& [key, value] : keys) {
    (void)PortMapProblems(value.value, "settings", value.line, kComCount);
    (void)ComPath(value.value, 1);
  }
  (void)PortMapProblems(text, "map", 0, kComCount);
  for (int n = 1; n <= kComCount; n += 7) (void)ComPath(text, n);
  return 0;
}
