// RK3743: discrete inputs and outputs. Beyond what every module does
// (identity, address, status) it keeps six inputs with their counters, three
// outputs with hold times, the fixation's snapshot, a clock with the last
// power-on and power-off, the journal masks (rk3743_io.h), the contact-noise
// block, the freely typed setting records, the three telecontrol logic
// records and an alarm-clock time per setting, and its journals
// (rk3743_journals.h).
#include <algorithm>
#include <array>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"
#include "devices/modules/rk3743_io.h"
#include "devices/modules/rk3743_journals.h"
#include "devices/settings/setting_records.h"

namespace morvell::sim::modules {
namespace {

enum : uint8_t {
  WriteSetting = 18,
  Fix = 22,
  ReadRecord = 28,
  WriteOutput = 46,
  SetClock = 55,
  ReadTime = 56,
  GetOutputs = 81,
  GetCounters = 96,
  ClearCounters = 97,
  GetInputs = 98,
  SetNoise = 99,
  GetNoise = 100,
  SetOneOutput = 129,
  WriteAlarm = 130,
  SetJournalMask = 131,
  GetFixed = 132,
  ReadAlarm = 133,
  GetJournalMask = 134,
};
constexpr size_t kOutputs = 3;
// Fix acts only when parameter byte 7 equals 1, and ClearCounters only when byte 0 is 255. In
// SetOneOutput's byte 0, bit 7 is the new state and the low seven bits are the output index, so
// 0x82 turns output 2 on.
constexpr uint8_t kFixByte = 7, kClearAll = 255, kStateBit = 0x80, kIndexBits = 0x7F;

// These commands are handled by handleModule below. "noise" and "masks" are names that field()
// maps onto this module's own arrays.
const CommandEntry kCommands[] = {
    {Fix, "fix the data (byte 7 = 1)", nullptr, 0, 0, true, 0, {}},
    {SetClock, "set the clock (packed time)", nullptr, 0, 0, true, 0, {}},
    {ReadTime, "read a time (0 current, 1 power-on, 2 power-off)", nullptr, 10, 0, false, 0, {}},
    {GetOutputs, "read outputs", nullptr, 10, 0, false, 0, {}},
    {GetCounters, "read counters", nullptr, 24, 0, false, 0, {}},
    {ClearCounters, "clear counters (byte 0 = 255)", nullptr, 0, need::WriteEnable | need::Password1, true, 0, {}},
    {GetInputs, "read inputs", nullptr, 10, 0, false, 0, {}},
    {SetNoise, "write contact-noise block", nullptr, 0, need::WriteEnable, true, 0, "noise"},
    {GetNoise, "read contact-noise block", nullptr, 9, 0, false, 0, {}},
    // Bytes 3..4: the telecontrol guard word.
    {SetOneOutput, "set one output", nullptr, 0, 0, true, secretBytes(3, 4), {}},
    {SetJournalMask, "write a journal mask", nullptr, 0, need::WriteEnable, true, 0, "masks"},
    {GetFixed, "read the fixed data", nullptr, 33, 0, false, 0, {}},
    {GetJournalMask, "read a journal mask", nullptr, 10, 0, false, 0, {}},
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
  // The contact-noise block starts as 20 in bytes 0 to 7 and 0 in byte 8.
  Rk3743() : Module(0x3743) { noise_.fill(20); noise_[8] = 0; }
  std::string_view kind() const override { return "rk3743"; }
  // The spans point at live storage, so anything written through them changes noise_, the masks
  // and the records directly.
  std::span<uint8_t> field(std::string_view name) override {
    if (name == "noise") return noise_;
    if (name == "masks") return io_.masks();
    return records_.field(name);
  }
  Rk3743Journals& journals() { return journals_; }

  // The entries run in the order base module, I/O, noise, records, journals; configureModule tries
  // these parts in much the same order.
  std::vector<std::pair<std::string, std::string>> seedEntries() const override {
    auto out = Module::seedEntries();
    for (auto& entry : io_.seedEntries()) out.push_back(std::move(entry));
    out.emplace_back("noise", hexText(noise_.data(), noise_.size()));
    for (auto& entry : records_.seedEntries(true)) out.push_back(std::move(entry));
    for (auto& entry : journals_.seedEntries()) out.push_back(std::move(entry));
    return out;
  }
  std::vector<std::string> show() const override {
    auto out = Module::show();
    out.push_back(io_.show());
    out.push_back(journals_.show());
    return out;
  }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }
  // Write commands return no data, and read commands build their answer from the part that owns
  // the state.
  std::optional<Bytes> handleModule(const Request& r, const DeviceContext& ctx) override {
    switch (r.command) {
      case Fix:
        if (r.u8(kFixByte) == 1) io_.fix(ctx.now);
        return std::nullopt;
      case SetClock:
        // Only the first seven parameter bytes are passed on. setClock's result is dropped, so an
        // impossible date leaves the clock as it was.
        io_.setClock(std::span<const uint8_t>(r.params.data(), Rk3743Io::kTimeSize), ctx.now);
        return std::nullopt;
      case ReadTime: {
        // Time kinds above 2 give no answer.
        auto time = io_.time(r.u8(0), ctx.now);
        if (!time) return std::nullopt;
        return dataAnswer(*time, r);
      }
      case GetOutputs:
        return dataAnswer({io_.outputs(ctx.now)}, r);
      case GetCounters: {
        Bytes b;
        // Six counters of four bytes each make the 24-byte answer listed in the table.
        for (uint32_t c : io_.counters()) putU32(b, c);
        return b;
      }
      case ClearCounters:
        if (r.u8(0) == kClearAll) io_.clearCounters();
        return std::nullopt;
      case GetInputs:
        return dataAnswer({io_.inputs()}, r);
      case SetNoise:
        std::copy(r.params.begin(), r.params.end(), noise_.begin());
        return std::nullopt;
      case GetNoise:
        return Bytes(noise_.begin(), noise_.end());
      case SetOneOutput:
        // The output changes only when bytes 3 and 4 match the firmware's guard word; a mismatch
        // is ignored silently. Bytes 1 and 2 are the hold time, so 0x81 with 500 turns output 1 on
        // for 500 ms. setOutput ignores an index of 3 or more.
        if (r.u16(3) == ctx.firmware.telecontrolGuard)
          io_.setOutput(r.u8(0) & kIndexBits, (r.u8(0) & kStateBit) != 0, r.u16(1), ctx.now);
        return std::nullopt;
      case SetJournalMask:
        io_.setMask(r.u8(0), r.u8(1));
        return std::nullopt;
      case GetFixed:
        return io_.fixed();
      case GetJournalMask: {
        // Only mask kinds 0 (events) and 1 (telesignals) exist. The 4-byte mask is zero-padded to
        // kDataSize.
        if (r.u8(0) > 1) return std::nullopt;
        Bytes b;
        putU32(b, io_.mask(r.u8(0)));
        b.resize(kDataSize, 0);
        return b;
      }
      case WriteSetting: records_.writeSetting(r); return std::nullopt;
      case ReadRecord: return records_.read(r);
      case WriteOutput: records_.writeOutput(r); return std::nullopt;
      case WriteAlarm: records_.writeAlarm(r); return std::nullopt;
      case ReadAlarm: {
        auto time = records_.readAlarm(r);
        if (!time) return std::nullopt;
        return dataAnswer(*time, r);
      }
      // The journal commands 29 to 31, and any other command, go to the journals along with
      // password 1 as the reset password. An unknown journal kind gives no answer.
      default: return journals_.request(r, password(1), faults(), ctx.now);
    }
  }
  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    // Each part returns nothing for keys that are not its own, so the key passes down the chain
    // until a part takes it.
    if (auto done = io_.configure(key, value, error)) return *done;
    if (key == "noise") {
      Bytes b;
      if (!hexBlock(value, noise_.size(), b, error, key)) return false;
      std::copy(b.begin(), b.end(), noise_.begin());
      return true;
    }
    if (auto done = records_.configure(key, settings::SettingRecords::parseHex(value), true, error)) return *done;
    // A key that no part takes ends as false.
    return journals_.configure(key, value, error).value_or(false);
  }

 private:
  // The records keep one telecontrol record for each of the three outputs.
  settings::SettingRecords records_{kOutputs};
  Rk3743Journals journals_;
  // Built from the current clock, so the power-on time is stamped when the module is created.
  Rk3743Io io_;
  std::array<uint8_t, 9> noise_{};  // the contact-noise block of module production
};

}  // namespace

std::unique_ptr<Device> makeRk3743() { return std::make_unique<Rk3743>(); }

}  // namespace morvell::sim::modules
