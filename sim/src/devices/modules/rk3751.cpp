// RK3751: two-line display of eight characters (Windows-1251 bytes), its
// brightness and blinking.
#include <algorithm>
#include <array>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

// Commands 128 and 129 read and write brightness and blink, 130 writes one line, and 131 blinks or
// clears.
enum : uint8_t { GetConfig = 128, SetConfig = 129, SetText = 130, Display = 131 };
// Sub-codes in byte 0 of command 131; any other value changes nothing.
enum : uint8_t { BlinkOff = 0, BlinkOn = 1, Clear = 2 };
constexpr size_t kChars = 8;

const CommandEntry kCommands[] = {
    {GetConfig, "read brightness and blink", nullptr, 2, 0, false, 0, {}},
    {SetConfig, "write brightness and blink", nullptr, 0, need::WriteEnable, true, 0, "config"},
    {SetText, "write a line", nullptr, 0, 0, true, 0, {}},
    {Display, "blink or clear", nullptr, 0, 0, true, 0, {}},
};

class Rk3751 final : public Module {
 public:
  Rk3751() : Module(0x3751) {}
  std::string_view kind() const override { return "rk3751"; }

  // A line as the display holds it, trailing zero bytes dropped.
  Bytes line(size_t n) const {
    // at() throws std::out_of_range for any n above 1.
    Bytes b(lines_.at(n).begin(), lines_.at(n).end());
    while (!b.empty() && b.back() == 0) b.pop_back();
    return b;
  }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext&) override {
    switch (r.command) {
      case GetConfig:
        return Bytes(config_.begin(), config_.end());
      case SetConfig:
        config_ = {r.u8(0), r.u8(1)};
        return std::nullopt;
      case SetText:
        if (r.u8(0) < lines_.size()) std::copy_n(r.params.begin() + 1, kChars, lines_[r.u8(0)].begin());
        return std::nullopt;
      case Display:
        if (r.u8(0) == BlinkOff || r.u8(0) == BlinkOn) config_[1] = r.u8(0);
        else if (r.u8(0) == Clear) lines_ = {};
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    uint64_t v = 0;
    if (key == "brightness") {
      if (!number(value, 0xFF, v, error, key)) return false;
      config_[0] = static_cast<uint8_t>(v);
      return true;
    }
    if (key == "line1" || key == "line2") {  // plain ASCII text
      // Text longer than eight characters is refused; shorter text ends up zero-padded because the
      // line is zeroed first, and line() drops that padding again.
      if (value.size() > kChars) return error = std::string(key) + " takes at most 8 characters", false;
      auto& l = lines_[key == "line1" ? 0 : 1];
      l = {};
      std::copy(value.begin(), value.end(), l.begin());
      return true;
    }
    return false;
  }

  std::span<uint8_t> field(std::string_view name) override {
    if (name == "config") return config_;
    return {};
  }

  std::string moduleDetails() const override {
    std::string s = ", shows";
    for (size_t n = 0; n < lines_.size(); ++n) {
      s += " [";
      // Any byte outside printable ASCII, Windows-1251 letters above 0x7E among them, is shown as
      // '?'.
      for (uint8_t c : line(n)) s += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
      s += "]";
    }
    return s;
  }

 private:
  // Command 131 with sub-code 0 or 1 also writes the blink flag.
  std::array<uint8_t, 2> config_{15, 0};  // brightness, blink flag
  // Two lines of eight bytes, all zero until written.
  std::array<std::array<uint8_t, kChars>, 2> lines_{};
};

}  // namespace

std::unique_ptr<Device> makeRk3751() { return std::make_unique<Rk3751>(); }

}  // namespace morvell::sim::modules
