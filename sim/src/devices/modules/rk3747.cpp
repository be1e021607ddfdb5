// RK3747: one analog output. Its configuration (rise and fall times, DAC
// mode) and its output code: 113 sets the level, 114 a level and a final state.
#include <algorithm>
#include <array>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

// Commands 105 and 112 read and write the five configuration bytes, 113 and 114 set the output,
// and 115 reads the output back.
enum : uint8_t { GetConfig = 105, SetConfig = 112, Activate = 113, ActivateTwo = 114, GetData = 115 };
// The index in config_ of the DAC mode byte, which command 115 reports as its last byte.
constexpr size_t kModeByte = 4;

// Of these five commands, only the configuration write (112) carries need::WriteEnable.
const CommandEntry kCommands[] = {
    {GetConfig, "read configuration", nullptr, kAnswerVaries, 0, false, 0, {}},
    {SetConfig, "write configuration", nullptr, 0, need::WriteEnable, true, 0, "config"},
    {Activate, "level", nullptr, 0, 0, true, 0, {}},
    {ActivateTwo, "level and final state", nullptr, 0, 0, true, 0, {}},
    {GetData, "read data", nullptr, 10, 0, false, 0, {}},
};

class Rk3747 final : public Module {
 public:
  Rk3747() : Module(0x3747) {}
  std::string_view kind() const override { return "rk3747"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext&) override {
    switch (r.command) {
      case GetConfig:
        return Bytes(config_.begin(), config_.end());
      case SetConfig:
        // The first five parameter bytes replace the whole configuration, so parameter byte 4
        // becomes the mode that command 115 reports.
        std::copy_n(r.params.begin(), config_.size(), config_.begin());
        return std::nullopt;
      case Activate:
        // Command 113 gives a single value, so the final state equals the level; command 114 sets
        // the two separately from parameter offsets 0 and 2.
        level_ = final_ = r.u16(0);
        return std::nullopt;
      case ActivateTwo:
        level_ = r.u16(0);
        final_ = r.u16(2);
        return std::nullopt;
      case GetData: {
        // Current level, final state, the control ADC (it reads the level back), the mode.
        Bytes b;
        putU16(b, level_);
        putU16(b, final_);
        putU16(b, level_);
        // Three 16-bit values and the mode byte make seven bytes, which go to dataAnswer together
        // with the request.
        b.push_back(config_[kModeByte]);
        return dataAnswer(b, r);
      }
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    uint64_t v = 0;
    if (key == "level") {
      if (!number(value, 0xFFFF, v, error, key)) return false;
      // The seeded level sets the final state too, just as command 113 does.
      level_ = final_ = static_cast<uint16_t>(v);
      return true;
    }
    if (key == "config") {
      Bytes b;
      // config_ changes only after hexBlock accepts the value, so a rejected value leaves the old
      // configuration in place.
      if (!hexBlock(value, config_.size(), b, error, key)) return false;
      std::copy(b.begin(), b.end(), config_.begin());
      return true;
    }
    return false;
  }

  // Only `config` is exposed, the same five bytes that commands 105 and 112 read and write.
  std::span<uint8_t> field(std::string_view name) override {
    if (name == "config") return config_;
    return {};
  }

  std::string moduleDetails() const override { return ", level " + std::to_string(level_); }

 private:
  std::array<uint8_t, 5> config_{1, 0, 1, 0, 0};  // rise 1, fall 1, mode 0 (0-10 V)
  uint16_t level_ = 0;
  uint16_t final_ = 0;
};

}  // namespace

std::unique_ptr<Device> makeRk3747() { return std::make_unique<Rk3747>(); }

}  // namespace morvell::sim::modules
