// RK3750: one analog input with its mode, filter register, calibration and
// normalisation table (64 blocks of 8 bytes and an information block, number
// 64). Closing the table with the table-end guard marks it as the maker's.
// From software version 7 on, calibration needs the setpoint password too.
#include <algorithm>
#include <array>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

enum : uint8_t {
  GetData = 117,
  GetConfig = 118,
  SetConfig = 119,
  CalibrationRun = 120,
  ResetStatus3750 = 121,
  ReadTable = 122,
  WriteTable = 123,
  TableEnd = 124,
  Restart = 125,
  CalibrationStop = 126,
};

constexpr size_t kBlocks = 64, kBlockSize = 8;
constexpr uint8_t kInfoBlock = 64;
constexpr uint8_t kPasswordFrom = 7;
// Status byte 1 (the module's status byte) and status byte 2.
constexpr uint8_t kTableNotLoaded = 0x40;
constexpr uint8_t kTableByUser = 0x10, kExternalZero = 0x40, kExternalGain = 0x80;

const CommandEntry kCommands[] = {
    {GetData, "read data", nullptr, kAnswerVaries, 0, false, 0, {}},
    {GetConfig, "read mode and filter", nullptr, 2, 0, false, 0, {}},
    {SetConfig, "write mode and filter", nullptr, 0, need::WriteEnable, true, 0, {}},
    {CalibrationRun, "calibrate", nullptr, 0, need::WriteEnable, true, 0, {}},
    {ResetStatus3750, "reset status", nullptr, 0, 0, true, 0, {}},
    {ReadTable, "read table block", nullptr, kAnswerVaries, 0, false, 0, {}},
    {WriteTable, "write table block", nullptr, 0, need::WriteEnable, true, 0, {}},
    {TableEnd, "table end", nullptr, 0, need::WriteEnable, true, secretBytes(0, 1), {}},
    {Restart, "restart", nullptr, 0, 0, true, 0, {}},
    {CalibrationStop, "calibration stop", nullptr, 0, need::WriteEnable, true, 0, {}},
};

class Rk3750 final : public Module {
 public:
  Rk3750() : Module(0x3750) {}
  std::string_view kind() const override { return "rk3750"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }
  // From software 7 on calibration needs the setpoint password as well.
  uint8_t extraNeeds(const Request& r) const override {
    const bool calibration = r.command == CalibrationRun || r.command == CalibrationStop;
    return calibration && softwareVersion() >= kPasswordFrom ? need::Password0 : 0;
  }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext& ctx) override {
    switch (r.command) {
      case GetData: {
        Bytes b{mode_, status(), status2_};
        putU32(b, static_cast<uint32_t>(value_));
        resetStatusIfAsked(r);
        return b;
      }
      case GetConfig:
        return Bytes{mode_, filter_};
      case SetConfig:
        mode_ = r.u8(0);
        filter_ = r.u8(1);
        return std::nullopt;
      case CalibrationRun:
        status2_ = static_cast<uint8_t>((status2_ & ~(kExternalZero | kExternalGain)) |
                                        (r.u8(0) == 1 ? kExternalZero : r.u8(0) == 2 ? kExternalGain : 0));
        return std::nullopt;
      case CalibrationStop:
        status2_ &= static_cast<uint8_t>(~(kExternalZero | kExternalGain));
        return std::nullopt;
      case ResetStatus3750:
        setStatus(0);
        return std::nullopt;
      case ReadTable:
        if (r.u8(0) == kInfoBlock) return Bytes(info_.begin(), info_.end());
        if (r.u8(0) < kBlocks) return Bytes(table_[r.u8(0)].begin(), table_[r.u8(0)].end());
        return std::nullopt;
      case WriteTable:
        if (r.u8(0) == kInfoBlock) std::copy_n(r.params.begin() + 1, kBlockSize, info_.begin());
        else if (r.u8(0) < kBlocks) std::copy_n(r.params.begin() + 1, kBlockSize, table_[r.u8(0)].begin());
        return std::nullopt;
      case TableEnd:
        setStatus(status() & static_cast<uint8_t>(~kTableNotLoaded));
        if (r.u16(0) == ctx.firmware.tableEndGuard) status2_ &= static_cast<uint8_t>(~kTableByUser);
        else status2_ |= kTableByUser;
        return std::nullopt;
      case Restart:
        setStatus(status() | kStatusPowerReset);
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    uint64_t v = 0;
    int64_t s = 0;
    if (key == "mode" || key == "filter" || key == "status2") {
      if (!number(value, 0xFF, v, error, key)) return false;
      (key == "mode" ? mode_ : key == "filter" ? filter_ : status2_) = static_cast<uint8_t>(v);
      return true;
    }
    if (key == "value") {
      if (!signedNumber(value, INT32_MIN, INT32_MAX, s, error, key)) return false;
      value_ = static_cast<int32_t>(s);
      return true;
    }
    return false;
  }

  std::string moduleDetails() const override {
    return ", mode " + std::to_string(mode_) + " value " + std::to_string(value_);
  }

 private:
  uint8_t mode_ = 1;  // 10 V
  uint8_t filter_ = 0;
  uint8_t status2_ = 0;
  int32_t value_ = 0;
  std::array<std::array<uint8_t, kBlockSize>, kBlocks> table_{};
  std::array<uint8_t, kBlockSize> info_{};
};

}  // namespace

std::unique_ptr<Device> makeRk3750() { return std::make_unique<Rk3750>(); }

}  // namespace morvell::sim::modules
