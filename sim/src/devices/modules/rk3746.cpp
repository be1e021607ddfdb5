// RK3746: a module the production window only types: it answers its
// identity, the address commands and its status, and nothing of its own.
#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

class Rk3746 final : public Module {
 public:
  Rk3746() : Module(0x3746) {}
  std::string_view kind() const override { return "rk3746"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return {}; }
  std::optional<Bytes> handleModule(const Request&, const DeviceContext&) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<Device> makeRk3746() { return std::make_unique<Rk3746>(); }

}  // namespace morvell::sim::modules
