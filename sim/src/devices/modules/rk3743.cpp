// RK3743: discrete inputs and outputs. Beyond what every module does
// (identity, address, status) it keeps the freely typed setting records, the
// three telecontrol logic records and an alarm-clock time per setting, and
// its journals (rk3743_journals.h); its other commands go unanswered (its
// table lists those that carry a secret, so the log masks them).
#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"
#include "devices/modules/rk3743_journals.h"
#include "devices/settings/setting_records.h"

namespace morvell::sim::modules {
namespace {

// Set one output: bytes 3..4 the telecontrol guard word.
const CommandEntry kUnanswered[] = {
    {129, "set one output", nullptr, 0, 0, true, secretBytes(3, 4), {}},
};

enum : uint8_t { WriteSetting = 18, ReadRecord = 28, WriteOutput = 46, WriteAlarm = 130, ReadAlarm = 133 };
constexpr size_t kOutputs = 3;

const CommandEntry kCommands[] = {
    {WriteSetting, "write setting record", nullptr, 0, need::WriteEnable | need::Password0, true, 0, settings::kSettingsKey},
    {ReadRecord, "read setting or telecontrol record", nullptr, 9, 0, false, 0, {}},
    {WriteOutput, "write telecontrol record", nullptr, 0, need::WriteEnable | need::Password0, true, 0, settings::kOutputsKey},
    {WriteAlarm, "write alarm time", nullptr, 0, need::WriteEnable | need::Password0, true, 0, settings::kAlarmsKey},
    {ReadAlarm, "read alarm time", nullptr, 10, 0, false, 0, {}},
    // The journals: clear (bytes 1..4 the reset password), information, records.
    {29, "clear journal", nullptr, 0, need::WriteEnable, true, secretBytes(1, 4), {}},
    {30, "journal information", nullptr, 15, 0, false, 0, {}},
    {31, "read journal records", nullptr, kAnswerVaries, 0, false, 0, {}},
};

class Rk3743 final : public Module {
 public:
  Rk3743() : Module(0x3743) {}
  std::string_view kind() const override { return "rk3743"; }
  std::span<uint8_t> field(std::string_view name) override { return records_.field(name); }
  Rk3743Journals& journals() { return journals_; }

  std::vector<std::pair<std::string, std::string>> seedEntries() const override {
    auto out = Module::seedEntries();
    for (auto& entry : records_.seedEntries(true)) out.push_back(std::move(entry));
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
    switch (r.command) {
      case WriteSetting: records_.writeSetting(r); return std::nullopt;
      case ReadRecord: return records_.read(r);
      case WriteOutput: records_.writeOutput(r); return std::nullopt;
      case WriteAlarm: records_.writeAlarm(r); return std::nullopt;
      case ReadAlarm: {
        auto time = records_.readAlarm(r);
        if (!time) return std::nullopt;
        return dataAnswer(*time, r);
      }
      default: return journals_.request(r, password(1), faults(), ctx.now);
    }
  }
  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    if (auto done = records_.configure(key, settings::SettingRecords::parseHex(value), true, error)) return *done;
    return journals_.configure(key, value, error).value_or(false);
  }

 private:
  settings::SettingRecords records_{kOutputs};
  Rk3743Journals journals_;
};

}  // namespace

std::unique_ptr<Device> makeRk3743() { return std::make_unique<Rk3743>(); }

}  // namespace morvell::sim::modules
