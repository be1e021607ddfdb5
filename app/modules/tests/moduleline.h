// The line the module tests run against: one simulated module of each kind
// the module windows serve, an open channel on it, settings in a temporary
// place and the messages scripted.
#pragma once

#include <string>

#include "devicelinetest.h"
#include "moduleseed.h"

namespace morvell::moduletest {

class ModuleLine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override { return ModuleSeed(); }
};

}  // namespace morvell::moduletest
