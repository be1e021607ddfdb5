// RK3760: position indicator of a transformer's tap changer: current
// position, number of positions, Gray code and direction of rotation.
#include <array>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

// Both commands take a request code; 101 is a read with a 10-byte answer and 102 is a write that
// needs write enable.
enum : uint8_t { GetData = 101, SetCount = 102 };

const CommandEntry kCommands[] = {
    {GetData, "read data", nullptr, 10, 0, false, 0, {}},
    {SetCount, "write positions and direction", nullptr, 0, need::WriteEnable, true, 0, "positions"},
};

class Rk3760 final : public Module {
 public:
  Rk3760() : Module(0x3760) {}
  std::string_view kind() const override { return "rk3760"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext&) override {
    switch (r.command) {
      case GetData: {
        // The Gray code is the position XOR the position shifted right by one. For example,
        // position 5 (0101) gives 5 ^ 2 = 7 (0111).
        const auto gray = static_cast<uint8_t>(position_ ^ (position_ >> 1));
        // The answer carries the position twice, with the position count between them and the Gray
        // code and direction after. dataAnswer builds it for this request.
        return dataAnswer({position_, setup_[0], position_, gray, setup_[1]}, r);
      }
      case SetCount:
        // Byte 0 becomes the number of positions and byte 1 the direction. The write gives no
        // answer bytes.
        setup_ = {r.u8(0), r.u8(1)};
        // The position is clamped so it never exceeds the new count. For example, position 20 with
        // a new count of 16 becomes 16.
        if (position_ > setup_[0]) position_ = setup_[0];
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    uint64_t v = 0;
    if (key != "position" && key != "positions" && key != "direction") return false;
    // Only these three keys are handled; any other returns false so the caller can try it. Each
    // takes a number up to 0xFF and overwrites one byte.
    if (!number(value, 0xFF, v, error, key)) return false;
    (key == "position" ? position_ : key == "positions" ? setup_[0] : setup_[1]) = static_cast<uint8_t>(v);
    return true;
  }

  std::string moduleDetails() const override {
    return ", position " + std::to_string(position_) + " of " + std::to_string(setup_[0]);
  }

  // The number of positions and the direction, as command 102 writes them.
  std::span<uint8_t> field(std::string_view name) override {
    // Only "positions" exposes the two setup bytes, count and direction; any other name gets an
    // empty span.
    if (name == "positions") return setup_;
    return {};
  }

 private:
  uint8_t position_ = 1;
  std::array<uint8_t, 2> setup_{24, 0};  // number of positions, direction of rotation
};

}  // namespace

std::unique_ptr<Device> makeRk3760() { return std::make_unique<Rk3760>(); }

}  // namespace morvell::sim::modules
