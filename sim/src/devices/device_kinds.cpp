#include "devices/device_kinds.h"

#include <functional>

#include "devices/transducer/transducer.h"

namespace morvell::sim {
namespace {

struct Kind {
  std::string_view name;
  std::function<std::unique_ptr<Device>()> make;
};

// One row per device kind.
const Kind kKinds[] = {
    {"transducer", [] { return std::make_unique<transducer::Transducer>(); }},
};

}  // namespace

std::unique_ptr<Device> makeDevice(std::string_view kind) {
  for (const auto& k : kKinds)
    if (k.name == kind) return k.make();
  return nullptr;
}

std::vector<std::string> deviceKinds() {
  std::vector<std::string> names;
  for (const auto& k : kKinds) names.emplace_back(k.name);
  return names;
}

}  // namespace morvell::sim
