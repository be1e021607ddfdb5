// RK3791: frequency measuring module, at address 128. A start begins a
// measurement; the data read gives the count as high = count div 65535 and
// low = count mod 65535 (32 and 16 bits) and whether it is valid. The count
// is `count` (the nominal count of a correctly running clock) made off by the
// rate error of the clock output on its line: the calibrator the transducer
// that last took command 41 selected.
#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"
#include "line/values.h"

#include <cmath>

namespace morvell::sim::modules {
namespace {

enum : uint8_t { Start = 162, GetData = 163 };
constexpr uint16_t kAddress = 128;

const CommandEntry kCommands[] = {
    {Start, "start", nullptr, 0, 0, true, 0, {}},
    {GetData, "read data", nullptr, kAnswerVaries, 0, false, 0, {}},
};

class Rk3791 final : public Module {
 public:
  Rk3791() : Module(0x3791, kAddress) {}
  std::string_view kind() const override { return "rk3791"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext& ctx) override {
    switch (r.command) {
      case Start:
        measured_ = true;
        return std::nullopt;
      case GetData: {
        const double ppm = ctx.line && ctx.line->clockRatePpm ? *ctx.line->clockRatePpm : 0.0;
        const auto value = static_cast<uint64_t>(std::llround(static_cast<double>(count_) * (1 - ppm * 1e-6)));
        Bytes b;
        putU32(b, static_cast<uint32_t>(value / 65535));
        putU16(b, static_cast<uint16_t>(value % 65535));
        b.push_back(measured_ && valid_ ? 1 : 0);
        return b;
      }
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    if (key == "valid") {
      const auto v = parseSwitch(value);
      if (!v) return error = "valid takes on or off", false;
      valid_ = *v;
      return true;
    }
    if (key != "count") return false;
    return number(value, 0xFFFFFFFFFFFFull, count_, error, key);
  }

  std::string moduleDetails() const override {
    return ", count " + std::to_string(count_) + (valid_ ? "" : ", measurements not valid");
  }

 private:
  uint64_t count_ = 78693226;
  bool measured_ = false;
  bool valid_ = true;
};

}  // namespace

std::unique_ptr<Device> makeRk3791() { return std::make_unique<Rk3791>(); }

}  // namespace morvell::sim::modules
