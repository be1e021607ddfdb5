// RK3742: eight discrete inputs with their change register, four pulse
// counters, contact-noise settings and noise times, and fixed data. Software
// version 242 and later adds the stability byte to the noise times.
#include <algorithm>
#include <array>
#include <chrono>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

enum : uint8_t {
  Fix = 22,
  GetCounters = 96,
  ClearCounters = 97,
  GetInputs = 98,
  SetNoise = 99,
  GetNoise = 100,
  SetModeSense = 101,
  GetNoiseTimes = 102,
  FixBlock = 104,
  GetFixed = 105,
  GetFixedShort = 113,
};

constexpr uint8_t kNewFirmware = 242;
constexpr size_t kFixedSize = 26, kFixedShortSize = 21;
constexpr int64_t kUnixAt2000 = 946684800;

class Rk3742 final : public Module {
 public:
  Rk3742() : Module(0x3742) { noise_.fill(20); noise_[8] = 0; }
  std::string_view kind() const override { return "rk3742"; }

 protected:
  uint8_t moduleNeeds(const Request& r, const FirmwareConstants&) const override {
    return r.command == SetNoise || r.command == SetModeSense ? need::WriteEnable : 0;
  }
  bool moduleIsWrite(const Request& r) const override {
    switch (r.command) {
      case Fix: case ClearCounters: case SetNoise: case SetModeSense: case FixBlock: return true;
      default: return false;
    }
  }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext& ctx) override {
    switch (r.command) {
      case GetCounters: {
        Bytes b;
        for (uint32_t c : counters_) putU32(b, c);
        return b;
      }
      case ClearCounters:
        for (size_t i = 0; i < counters_.size(); ++i)
          if (r.u8(0) & (1u << i)) counters_[i] = 0;
        return std::nullopt;
      case GetInputs: {
        Bytes b = dataAnswer({inputs_, changes_, noise_[8]}, r);
        changes_ = 0;  // the change register is cleared by reading it
        return b;
      }
      case SetNoise:
        std::copy(r.params.begin(), r.params.end(), noise_.begin());
        return std::nullopt;
      case GetNoise:
        return Bytes(noise_.begin(), noise_.end());
      case SetModeSense:
        noise_[8] = r.u8(0);
        return std::nullopt;
      case GetNoiseTimes: {
        Bytes b;
        for (size_t i = 0; i < 8; ++i) putU16(b, static_cast<uint16_t>(noise_[i] * 10));
        if (softwareVersion() >= kNewFirmware) b.push_back(stable_);
        return b;
      }
      case Fix:
        if (r.u8(4) == 1) fix(0, ctx);
        return std::nullopt;
      case FixBlock:
        fix(r.u32(0), ctx);
        return std::nullopt;
      case GetFixed:
        return fixed_;
      case GetFixedShort:
        return Bytes(fixed_.begin(), fixed_.begin() + kFixedShortSize);
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    uint64_t v = 0;
    if (key == "inputs") {
      if (!number(value, 0xFF, v, error, key)) return false;
      changes_ |= static_cast<uint8_t>(inputs_ ^ v);
      inputs_ = static_cast<uint8_t>(v);
      return true;
    }
    if (key == "stable") {
      if (!number(value, 0xFF, v, error, key)) return false;
      stable_ = static_cast<uint8_t>(v);
      return true;
    }
    if (key.starts_with("counter") && key.size() == 8 && key[7] >= '1' && key[7] <= '4') {
      if (!number(value, 0xFFFFFFFF, v, error, key)) return false;
      counters_[static_cast<size_t>(key[7] - '1')] = static_cast<uint32_t>(v);
      return true;
    }
    if (key == "noise") {
      Bytes b;
      if (!hexBlock(value, noise_.size(), b, error, key)) return false;
      std::copy(b.begin(), b.end(), noise_.begin());
      return true;
    }
    return false;
  }

  std::string moduleDetails() const override { return ", inputs " + hexText(&inputs_, 1); }

 private:
  // The snapshot: time (seconds since 2000), the four counters, the inputs.
  void fix(uint32_t time, const DeviceContext& ctx) {
    if (time == 0) {
      const auto unixSeconds = std::chrono::duration_cast<std::chrono::seconds>(ctx.now.time_since_epoch()).count();
      time = static_cast<uint32_t>(unixSeconds - kUnixAt2000);
    }
    Bytes b;
    putU32(b, time);
    for (uint32_t c : counters_) putU32(b, c);
    b.push_back(inputs_);
    b.resize(kFixedSize, 0);
    fixed_ = b;
  }

  uint8_t inputs_ = 0;
  uint8_t changes_ = 0;
  uint8_t stable_ = 0xFF;
  std::array<uint32_t, 4> counters_{};
  std::array<uint8_t, 9> noise_{};  // analysis times of inputs 1..8, reading method
  Bytes fixed_ = Bytes(kFixedSize, 0);
};

}  // namespace

std::unique_ptr<Device> makeRk3742() { return std::make_unique<Rk3742>(); }

}  // namespace morvell::sim::modules
