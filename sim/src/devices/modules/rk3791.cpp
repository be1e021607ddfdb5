// RK3791: frequency measuring module, at address 128. A start begins a
// measurement; the data read gives the count (high 32 bits, low 16 bits) and
// whether it is valid.
#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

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

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext&) override {
    switch (r.command) {
      case Start:
        measured_ = true;
        return std::nullopt;
      case GetData: {
        Bytes b;
        putU32(b, static_cast<uint32_t>(count_ >> 16));
        putU16(b, static_cast<uint16_t>(count_ & 0xFFFF));
        b.push_back(measured_ ? 1 : 0);
        return b;
      }
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    if (key != "count") return false;
    return number(value, 0xFFFFFFFFFFFFull, count_, error, key);
  }

  std::string moduleDetails() const override { return ", count " + std::to_string(count_); }

 private:
  uint64_t count_ = 78693226;
  bool measured_ = false;
};

}  // namespace

std::unique_ptr<Device> makeRk3791() { return std::make_unique<Rk3791>(); }

}  // namespace morvell::sim::modules
