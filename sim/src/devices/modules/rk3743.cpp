// RK3743: discrete inputs and outputs. For now it takes part in the line only
// as every module does (identity, address, status); its own commands go
// unanswered.
#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

class Rk3743 final : public Module {
 public:
  Rk3743() : Module(0x3743) {}
  std::string_view kind() const override { return "rk3743"; }

 protected:
  std::span<const CommandSpec> moduleCommands() const override { return {}; }
  std::optional<Bytes> handleModule(const Request&, const DeviceContext&) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<Device> makeRk3743() { return std::make_unique<Rk3743>(); }

}  // namespace morvell::sim::modules
