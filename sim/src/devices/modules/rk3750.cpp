// RK3750: one analog input with its mode, filter register, calibration and
// normalisation table (64 blocks of 8 bytes and an information block, number
// 64). Closing the table with the table-end guard marks it as the maker's.
// From software version 7 on, calibration needs the setpoint password too.
#include <algorithm>
#include <array>
#include <cstdio>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

// The module's commands run from 117 to 126: data, mode and filter, calibration, status reset,
// table blocks, table end, restart.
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

// 64 blocks of 8 bytes make a 512-byte table, and block number 64 addresses info_ instead.
constexpr size_t kBlocks = 64, kBlockSize = 8;
constexpr uint8_t kInfoBlock = 64;
// Calibration asks for Password0 when the software version is 7 or higher; version 6 does not.
constexpr uint8_t kPasswordFrom = 7;
// Status byte 1 (the module's status byte) and status byte 2.
constexpr uint8_t kTableNotLoaded = 0x40, kRangeExceeded = 0x80;
// Bits of status2_: the table was closed by someone other than the maker, external zero
// calibration, and external gain calibration.
constexpr uint8_t kTableByUser = 0x10, kExternalZero = 0x40, kExternalGain = 0x80;

// Command 123 writes a table block (0..63) or, with 64, the information block.
bool infoForm(const Request& r, const FirmwareConstants&) { return r.u8(0) == kInfoBlock; }

// Command 123 has two entries: the first carries infoForm, which matches only when byte 0 is 64,
// and the second is the block write behind the "table" field.
const CommandEntry kCommands[] = {
    {GetData, "read data", nullptr, kAnswerVaries, 0, false, 0, {}},
    {GetConfig, "read mode and filter", nullptr, 2, 0, false, 0, {}},
    {SetConfig, "write mode and filter", nullptr, 0, need::WriteEnable, true, 0, "config"},
    {CalibrationRun, "calibrate", nullptr, 0, need::WriteEnable, true, 0, {}},
    {ResetStatus3750, "reset status", nullptr, 0, 0, true, 0, {}},
    {ReadTable, "read table block", nullptr, kAnswerVaries, 0, false, 0, {}},
    {WriteTable, "write table information", infoForm, 0, need::WriteEnable, true, 0, {}},
    {WriteTable, "write table block", nullptr, 0, need::WriteEnable, true, 0, "table"},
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
    // For example, command 120 on software 7 adds Password0, while command 121 or software 6 adds
    // nothing.
    const bool calibration = r.command == CalibrationRun || r.command == CalibrationStop;
    return calibration && softwareVersion() >= kPasswordFrom ? need::Password0 : 0;
  }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext& ctx) override {
    switch (r.command) {
      case GetData: {
        // The answer is mode, status, status2, then the 32-bit value, seven bytes in all; it is
        // built before resetStatusIfAsked, so it still shows the status as it was before any
        // reset.
        Bytes b{config_[0], status(), status2_};
        putU32(b, static_cast<uint32_t>(value_));
        resetStatusIfAsked(r);
        return b;
      }
      case GetConfig:
        return Bytes(config_.begin(), config_.end());
      case SetConfig:
        config_ = {r.u8(0), r.u8(1)};
        return std::nullopt;
      case CalibrationRun:
        // Parameter 1 sets external zero and 2 sets external gain; any other value clears both,
        // and the other status2_ bits are kept, so 0x90 with parameter 1 becomes 0x50.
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
        // Block 64 answers info_, blocks 0 to 63 answer a table block, and any higher number gets
        // no answer.
        if (r.u8(0) == kInfoBlock) return Bytes(info_.begin(), info_.end());
        if (r.u8(0) < kBlocks) return Bytes(table_[r.u8(0)].begin(), table_[r.u8(0)].end());
        return std::nullopt;
      case WriteTable:
        // Byte 0 is the block number and the eight bytes after it are the data; lastBlock_ moves
        // only on table blocks, so an info write leaves the `table` field where it was.
        if (r.u8(0) == kInfoBlock) std::copy_n(r.params.begin() + 1, kBlockSize, info_.begin());
        else if (r.u8(0) < kBlocks) {
          lastBlock_ = r.u8(0);
          std::copy_n(r.params.begin() + 1, kBlockSize, table_[lastBlock_].begin());
        }
        return std::nullopt;
      case TableEnd:
        // Any table end clears table-not-loaded; the 16-bit guard then decides the user bit,
        // clearing it on a match and setting it on any other value.
        setStatus(status() & static_cast<uint8_t>(~kTableNotLoaded));
        closedByMaker_ = r.u16(0) == ctx.firmware.tableEndGuard;
        if (closedByMaker_) status2_ &= static_cast<uint8_t>(~kTableByUser);
        else status2_ |= kTableByUser;
        return std::nullopt;
      case Restart:
        // A restart only raises the power-reset status bit, and the table, configuration and value
        // all stay as they were.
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
      (key == "mode" ? config_[0] : key == "filter" ? config_[1] : status2_) = static_cast<uint8_t>(v);
      return true;
    }
    // The range-exceeded bit of status byte 1 (bit 7), on or off.
    if (key == "exceeded") {
      if (value != "on" && value != "off") return error = "exceeded takes on or off", false;
      // Only bit 7 changes, and the other status bits are kept.
      setStatus(static_cast<uint8_t>(value == "on" ? status() | kRangeExceeded : status() & ~kRangeExceeded));
      return true;
    }
    if (key == "value") {
      // The value is stored as an int32 and sent by GetData as its 32-bit two's-complement
      // pattern.
      if (!signedNumber(value, INT32_MIN, INT32_MAX, s, error, key)) return false;
      value_ = static_cast<int32_t>(s);
      return true;
    }
    return false;
  }

  // alter-write: `config` the mode and filter of command 119, `table` the
  // block the last command 123 wrote (at= a byte of it).
  std::span<uint8_t> field(std::string_view name) override {
    if (name == "config") return config_;
    // This follows lastBlock_, which stays at block 0 until a table block is written.
    if (name == "table") return table_[lastBlock_];
    return {};
  }

  std::string moduleDetails() const override {
    return ", mode " + std::to_string(config_[0]) + " value " + std::to_string(value_);
  }

 public:
  // The listing adds the table: name, start, step, the first entries and
  // whether the maker closed it.
  std::vector<std::string> show() const override {
    auto lines = Module::show();
    std::string name;
    // The name is info bytes 2 to 7, stopping at the first zero, so it holds at most six
    // characters; byte 0 is the signed start and byte 1 the step.
    for (size_t i = 2; i < kBlockSize && info_[i] != 0; ++i) name += static_cast<char>(info_[i]);
    char head[160];
    std::snprintf(head, sizeof head, "table: name \"%s\" start %d step %u, %s", name.c_str(),
                  static_cast<int>(static_cast<int8_t>(info_[0])), info_[1],
                  closedByMaker_ ? "closed by the maker" : "not closed by the maker");
    lines.emplace_back(head);
    std::string entries = "table entries:";
    // Eight 16-bit entries, low byte first, four to a block: entry i comes from block i/4 at byte
    // (i%4)*2, so entry 5 is block 1, bytes 2 and 3.
    for (size_t i = 0; i < 8; ++i) {
      const auto& block = table_[i / 4];
      const size_t at = (i % 4) * 2;
      entries += " " + std::to_string(static_cast<int16_t>(block[at] | (block[at + 1] << 8)));
    }
    lines.push_back(entries + " ...");
    char config[64];
    std::snprintf(config, sizeof config, "mode %u filter %u status2 %02X value %d", config_[0], config_[1], status2_,
                  value_);
    lines.emplace_back(config);
    return lines;
  }

 private:
  std::array<uint8_t, 2> config_{1, 0};  // the mode (1: 10 V) and the filter register
  // The table block last written by command 123, used by the `table` field.
  size_t lastBlock_ = 0;
  // Set by command 124 only when its guard matched, and shown in the listing.
  bool closedByMaker_ = false;
  uint8_t status2_ = 0;
  int32_t value_ = 0;
  std::array<std::array<uint8_t, kBlockSize>, kBlocks> table_{};
  std::array<uint8_t, kBlockSize> info_{};
};

}  // namespace

std::unique_ptr<Device> makeRk3750() { return std::make_unique<Rk3750>(); }

}  // namespace morvell::sim::modules
