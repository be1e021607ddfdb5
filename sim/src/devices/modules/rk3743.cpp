// RK3743: discrete inputs and outputs. For now it takes part in the line only
// as every module does (identity, address, status); its own commands go
// unanswered (its table lists those that carry a secret, so the log masks them).
#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

// Set one output: bytes 3..4 the telecontrol guard word.
const CommandEntry kUnanswered[] = {
    {129, "set one output", nullptr, 0, 0, true, secretBytes(3, 4), {}},
};

class Rk3743 final : public Module {
 public:
  Rk3743() : Module(0x3743) {}
  std::string_view kind() const override { return "rk3743"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return {}; }
  std::span<const CommandEntry> unansweredCommands() const override { return kUnanswered; }
  std::optional<Bytes> handleModule(const Request&, const DeviceContext&) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<Device> makeRk3743() { return std::make_unique<Rk3743>(); }

}  // namespace morvell::sim::modules
