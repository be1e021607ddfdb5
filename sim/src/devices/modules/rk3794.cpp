// RK3794 family: the maker's frequency (type 0x3794) and current or voltage
// (type 0x3795) sensors. Command 160 sets a range point (0 start, 1 end) or,
// with 2, the zero shift, and answers 10 bytes; 161 reads the range code, the
// measured value, the stage and four bytes of extra data.
#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

enum : uint8_t { Set = 160, GetData = 161 };
enum : uint8_t { RangeStart = 0, RangeEnd = 1, ShiftZero = 2 };

const CommandEntry kCommands[] = {
    {Set, "range point or zero shift", nullptr, kAnswerVaries, 0, true, 0, {}},
    {GetData, "read data", nullptr, kAnswerVaries, 0, false, 0, {}},
};

class Rk3794 final : public Module {
 public:
  Rk3794() : Module(0x3794) {}
  std::string_view kind() const override { return "rk3794"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }
  bool acceptsType(uint16_t code) const override { return code == 0x3794 || code == 0x3795; }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext&) override {
    switch (r.command) {
      case Set:
        if (r.u8(0) == RangeStart || r.u8(0) == RangeEnd) stage_ = r.u8(0);
        else if (r.u8(0) == ShiftZero) stage_ = ShiftZero, shift_ = r.u16(1);
        else return std::nullopt;
        return dataAnswer({r.u8(0), stage_}, r);
      case GetData: {
        Bytes b{range_};
        putU16(b, value_);
        b.push_back(stage_);
        putU16(b, shift_);
        putU16(b, 0);
        return b;
      }
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    uint64_t v = 0;
    if (key == "range" || key == "stage") {
      if (!number(value, 0xFF, v, error, key)) return false;
      (key == "range" ? range_ : stage_) = static_cast<uint8_t>(v);
      return true;
    }
    if (key == "value") {
      if (!number(value, 0xFFFF, v, error, key)) return false;
      value_ = static_cast<uint16_t>(v);
      return true;
    }
    return false;
  }

  std::string moduleDetails() const override { return ", value " + std::to_string(value_); }

 private:
  uint8_t range_ = 0;
  uint16_t value_ = 500;
  uint8_t stage_ = 0;
  uint16_t shift_ = 0;
};

}  // namespace

std::unique_ptr<Device> makeRk3794() { return std::make_unique<Rk3794>(); }

}  // namespace morvell::sim::modules
