// RK3743: discrete inputs and outputs. Besides what every module answers
// (identity, address, status) it keeps its journals (rk3743_journals.h);
// its other commands go unanswered (its table lists those that carry a
// secret, so the log masks them).
#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"
#include "devices/modules/rk3743_journals.h"

namespace morvell::sim::modules {
namespace {

// Set one output: bytes 3..4 the telecontrol guard word.
const CommandEntry kUnanswered[] = {
    {129, "set one output", nullptr, 0, 0, true, secretBytes(3, 4), {}},
};

// The journals: clear (bytes 1..4 the reset password), information, records.
const CommandEntry kCommands[] = {
    {29, "clear journal", nullptr, 0, need::WriteEnable, true, secretBytes(1, 4), {}},
    {30, "journal information", nullptr, 15, 0, false, 0, {}},
    {31, "read journal records", nullptr, kAnswerVaries, 0, false, 0, {}},
};

class Rk3743 final : public Module {
 public:
  Rk3743() : Module(0x3743) {}
  std::string_view kind() const override { return "rk3743"; }
  Rk3743Journals& journals() { return journals_; }

  std::vector<std::pair<std::string, std::string>> seedEntries() const override {
    auto out = Module::seedEntries();
    for (auto& entry : journals_.seedEntries()) out.push_back(std::move(entry));
    return out;
  }
  std::vector<std::string> show() const override {
    auto out = Module::show();
    out.push_back(journals_.show());
    return out;
  }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }
  std::span<const CommandEntry> unansweredCommands() const override { return kUnanswered; }
  std::optional<Bytes> handleModule(const Request& r, const DeviceContext& ctx) override {
    return journals_.request(r, password(1), faults(), ctx.now);
  }
  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    return journals_.configure(key, value, error).value_or(false);
  }

 private:
  Rk3743Journals journals_;
};

}  // namespace

std::unique_ptr<Device> makeRk3743() { return std::make_unique<Rk3743>(); }

}  // namespace morvell::sim::modules
