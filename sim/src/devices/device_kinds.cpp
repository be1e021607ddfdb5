/*
 * Maps each kind name a seed can use to a factory through the kKinds table. makeDevice searches
 * that table linearly, and deviceKinds lists its names in table order. A matching name builds a
 * device with its defaults. Only a device that is a transducer::Transducer at run time receives
 * the stand, and an unknown name gives a null pointer.
 */
#include "devices/device_kinds.h"

#include <functional>

#include "devices/modules/module_kinds.h"
#include "devices/speedrefusing/speed_refusing.h"
#include "devices/transducer/transducer.h"

namespace morvell::sim {
namespace {

struct Kind {
  std::string_view name;
  // A std::function, so that lambdas and plain factory functions fit in the same table.
  std::function<std::unique_ptr<Device>()> make;
};

// One row per device kind.
const Kind kKinds[] = {
    {"transducer", [] { return std::make_unique<transducer::Transducer>(); }},
    {"speed-refusing-transducer", speedrefusing::makeSpeedRefusingTransducer},
    {"rk3741", modules::makeRk3741},
    {"rk3742", modules::makeRk3742},
    {"rk3743", modules::makeRk3743},
    {"rk3744", modules::makeRk3744},
    {"rk3746", modules::makeRk3746},
    {"rk3747", modules::makeRk3747},
    {"rk3750", modules::makeRk3750},
    {"rk3751", modules::makeRk3751},
    {"rk3758", modules::makeRk3758},
    {"rk3760", modules::makeRk3760},
    {"rk3791", modules::makeRk3791},
    {"rk3794", modules::makeRk3794},
};

}  // namespace

std::unique_ptr<Device> makeDevice(std::string_view kind, std::shared_ptr<const Stand> stand) {
  for (const auto& k : kKinds) {
    if (k.name != kind) continue;
    auto device = k.make();
    // For any device that is not a transducer, the stand goes unused and is dropped.
    if (auto* t = dynamic_cast<transducer::Transducer*>(device.get())) t->setStand(std::move(stand));
    return device;
  }
  return nullptr;
}

std::vector<std::string> deviceKinds() {
  std::vector<std::string> names;
  for (const auto& k : kKinds) names.emplace_back(k.name);
  return names;
}

}  // namespace morvell::sim
