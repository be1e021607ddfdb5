// The line service's configuration file with any text: either errors, each
// naming the file, or a configuration every value of which lies within what
// the service can serve, with no line name or device given twice.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz_check.h"
#include "lineconfig.h"
#include "pipe_names.h"

using morvell::fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace morvell::lined;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ConfigOutcome outcome = ParseConfig(text, "f.conf");
  check(outcome.config.has_value() == outcome.errors.empty());
  for (const std::string& e : outcome.errors) check(e.rfind("f.conf", 0) == 0 && e.find(": ") != std::string::npos);
  if (!outcome.config) return 0;

  const ServiceConfig& c = *outcome.config;
  check(!c.lines.empty() && c.port >= 1);
  check(c.maxClients >= 1 && c.maxClients <= 1000);
  check(c.idleTimeoutMs >= 0 && c.idleTimeoutMs <= 86400000);
  check(!c.writeEnableCode || *c.writeEnableCode <= 0xFF);
  std::set<std::string> names, devices;
  std::set<int> coms;
  for (const LineConfig& l : c.lines) {
    check(names.insert(l.name).second && devices.insert(l.device).second);
    check(io4710::linePort(l.name, c.port).has_value());
    check(l.speed >= 300 && l.speed <= 921600 && l.rtsMode >= 1 && l.rtsMode <= 3);
    if (l.com) {
      check(l.com >= 1 && l.com <= 30 && coms.insert(l.com).second);
    } else {
      check(!l.device.empty() && l.device.front() == '/' && l.device.find_first_of(";=") == std::string::npos);
    }
  }
  return 0;
}
