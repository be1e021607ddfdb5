// RK3741: eight discrete outputs with mask operations, their configuration
// and hold times. A write of the outputs must carry the telecontrol guard word.
#include <algorithm>
#include <array>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

// The codes come in pairs: each even code writes a block, and the odd code after it reads that
// block back.
enum : uint8_t { SetOutputs = 80, GetOutputs = 81, SetConfig = 82, GetConfig = 83, SetHold = 84, GetHold = 85 };
// Operation codes taken from byte 0 of a set-outputs request.
enum : uint8_t { OpSet = 0, OpOr = 1, OpXor = 2, OpAnd = 3, OpNot = 4 };

// Only the outputs write needs no write enable. The names at the end of the write rows are the
// same ones the seed keys and field() use for those blocks.
const CommandEntry kCommands[] = {
    {SetOutputs, "set outputs", nullptr, 0, 0, true, secretBytes(2, 3), "outputs"},
    {GetOutputs, "read outputs", nullptr, 10, 0, false, 0, {}},
    {SetConfig, "write configuration", nullptr, 0, need::WriteEnable, true, 0, "config"},
    {GetConfig, "read configuration", nullptr, 9, 0, false, 0, {}},
    {SetHold, "write hold times", nullptr, 0, need::WriteEnable, true, 0, "hold_times"},
    {GetHold, "read hold times", nullptr, 8, 0, false, 0, {}},
};

class Rk3741 final : public Module {
 public:
  Rk3741() : Module(0x3741) {}
  std::string_view kind() const override { return "rk3741"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext& ctx) override {
    switch (r.command) {
      case SetOutputs:
        // A wrong guard word in bytes 2-3 drops the request without answer or error. Example:
        // outputs 0x0F with OpXor and value 0x03 give 0x0C.
        if (r.u16(2) == ctx.firmware.telecontrolGuard) apply(r.u8(0), r.u8(1));
        return std::nullopt;
      case GetOutputs:
        // Ten bytes: the outputs, zeros, and the status at byte 9, reset afterwards when byte 8
        // asks.
        return dataAnswer({outputs_}, r);
      case SetConfig:
        // Parameter bytes 0-8 become the whole configuration block; there is no partial write.
        std::copy_n(r.params.begin(), config_.size(), config_.begin());
        return std::nullopt;
      case GetConfig:
        return Bytes(config_.begin(), config_.end());
      case SetHold:
        // Parameter bytes 0-7 become all eight hold times.
        std::copy_n(r.params.begin(), hold_.size(), hold_.begin());
        return std::nullopt;
      case GetHold:
        return Bytes(hold_.begin(), hold_.end());
      default:
        return std::nullopt;
    }
  }

  // Returns false with error untouched for an unknown key, so Module::configure passes it on to
  // Device.
  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    uint64_t v = 0;
    if (key == "outputs") {
      if (!number(value, 0xFF, v, error, key)) return false;
      outputs_ = static_cast<uint8_t>(v);
      return true;
    }
    Bytes b;
    if (key == "config") {
      if (!hexBlock(value, config_.size(), b, error, key)) return false;
      std::copy(b.begin(), b.end(), config_.begin());
      return true;
    }
    if (key == "hold_times") {
      if (!hexBlock(value, hold_.size(), b, error, key)) return false;
      std::copy(b.begin(), b.end(), hold_.begin());
      return true;
    }
    return false;
  }

  // Names give live views of the member storage, so writes through the span change the module; an
  // unknown name gives an empty span.
  std::span<uint8_t> field(std::string_view name) override {
    if (name == "outputs") return {&outputs_, 1};
    if (name == "config") return config_;
    if (name == "hold_times") return hold_;
    return {};
  }

  std::vector<std::pair<std::string, std::string>> seedEntries() const override {
    auto out = Module::seedEntries();
    out.emplace_back("outputs", std::to_string(outputs_));
    out.emplace_back("config", hexText(config_.data(), config_.size()));
    out.emplace_back("hold_times", hexText(hold_.data(), hold_.size()));
    return out;
  }

  std::string moduleDetails() const override { return ", outputs " + hexText(&outputs_, 1); }

 private:
  // The mask operation with the value (bit n = output n + 1); NOT sets the inverse of the value.
  void apply(uint8_t operation, uint8_t value) {
    switch (operation) {
      case OpSet: outputs_ = value; break;
      case OpOr: outputs_ |= value; break;
      case OpXor: outputs_ ^= value; break;
      case OpAnd: outputs_ &= value; break;
      // Example: value 0x0F gives outputs 0xF0 whatever they were before.
      case OpNot: outputs_ = static_cast<uint8_t>(~value); break;
      default: break;  // an operation the firmware does not know changes nothing
    }
  }

  uint8_t outputs_ = 0;
  // Configuration starts with byte 1 set to 1 and the rest zero.
  std::array<uint8_t, 9> config_{0, 1};
  std::array<uint8_t, 8> hold_{};
};

}  // namespace

std::unique_ptr<Device> makeRk3741() { return std::make_unique<Rk3741>(); }

}  // namespace morvell::sim::modules
