// RK3744: the RS-232/RS-485 interface converter. It answers only at address 0
// (never a broadcast), reports and sets its two port speeds and its 9-byte
// identity; a write must directly follow command 224 with the unlock code.
// A new RS-232 speed holds from the next request on. The alter-write fields
// are `speeds` (the two codes command 226 reports) and `identity` (the nine
// bytes last written); `show` lists both.
#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"

namespace morvell::sim::modules {
namespace {

enum : uint8_t { Unlock = 224, SetSpeeds = 225, GetSpeeds = 226, SetIdentity = 227, GetIdentity = 228 };

struct SpeedCode {
  uint8_t code;
  uint32_t baud;
};
constexpr SpeedCode kSpeeds[] = {{1, 19200}, {2, 9600},   {3, 4800},   {4, 2400},   {5, 1200},
                                 {6, 600},   {7, 300},    {17, 38400}, {18, 57600}, {19, 115200}};

uint32_t baudOf(uint8_t code) {
  for (const auto& s : kSpeeds)
    if (s.code == code) return s.baud;
  return 0;
}

uint8_t codeOf(uint32_t baud) {
  for (const auto& s : kSpeeds)
    if (s.baud == baud) return s.code;
  return 0;
}

const CommandEntry kCommands[] = {
    {Unlock, "unlock", nullptr, 0, 0, false, secretBytes(0, 0), {}},
    {SetSpeeds, "set speeds", nullptr, 0, 0, true, 0, "speeds"},
    {GetSpeeds, "read speeds", nullptr, 2, 0, false, 0, {}},
    {SetIdentity, "write identity", nullptr, 0, 0, true, 0, "identity"},
    {GetIdentity, "read identity", nullptr, kAnswerVaries, 0, false, 0, {}},
};

class Rk3744 final : public Module {
 public:
  Rk3744() : Module(0x3744, 0) {}
  std::string_view kind() const override { return "rk3744"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }
  bool hearsBroadcast() const override { return false; }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext& ctx) override {
    const bool unlocked = unlocked_;
    unlocked_ = false;  // the unlock serves the one request that follows it
    switch (r.command) {
      case Unlock:
        unlocked_ = r.u8(0) == ctx.firmware.converterUnlockCode();
        return std::nullopt;
      case SetSpeeds:
        if (unlocked && baudOf(r.u8(0)) && baudOf(r.u8(1))) {
          setSpeed(baudOf(r.u8(0)));
          speeds_ = {r.u8(0), r.u8(1)};
          speedsWritten_ = true;
        }
        return std::nullopt;
      case GetSpeeds:
        return reportedSpeeds();
      case SetIdentity:
        if (unlocked) identity_ = Bytes(r.params.begin(), r.params.end());
        return std::nullopt;
      case GetIdentity:
        return identity_.empty() ? madeIdentity() : identity_;
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    uint64_t v = 0;
    if (key == "rs485_speed") {
      if (!number(value, 4000000, v, error, key)) return false;
      if (!codeOf(static_cast<uint32_t>(v))) return error = "rs485_speed takes a speed the converter knows", false;
      speeds_[1] = codeOf(static_cast<uint32_t>(v));
      return true;
    }
    if (key == "made") {  // year-month-day of manufacture, e.g. 2024-05-17
      unsigned y = 0, m = 0, d = 0;
      if (std::sscanf(std::string(value).c_str(), "%u-%u-%u", &y, &m, &d) != 3 || y < 2000 || y > 2255 || m < 1 ||
          m > 12 || d < 1 || d > 31)
        return error = "made takes a date as YYYY-MM-DD", false;
      made_ = {static_cast<uint8_t>(y - 2000), static_cast<uint8_t>(m), static_cast<uint8_t>(d)};
      return true;
    }
    return false;
  }

  std::string moduleDetails() const override {
    return ", RS-485 at " + std::to_string(baudOf(speeds_[1])) + " baud";
  }

  // alter-write: `speeds` the RS-232 and RS-485 codes the converter reports
  // (it keeps hearing at the speed written), `identity` the nine bytes of the
  // last identity write.
  std::span<uint8_t> field(std::string_view name) override {
    if (name == "speeds") return speeds_;
    if (name == "identity") return identity_;
    return {};
  }

 public:
  // The listing adds the two speeds and the converter's identity: serial
  // number and date, as the last production write left them.
  std::vector<std::string> show() const override {
    auto lines = Module::show();
    const Bytes speeds = reportedSpeeds();
    lines.push_back("speeds: RS-232 " + std::to_string(baudOf(speeds[0])) + " baud, RS-485 " +
                    std::to_string(baudOf(speeds[1])) + " baud");
    const Bytes id = identity_.empty() ? madeIdentity() : identity_;
    char text[160];
    std::snprintf(text, sizeof text, "converter identity: model %04X version %u.%u serial %u made %04u-%02u-%02u (%s)",
                  static_cast<unsigned>(id[0] | id[1] << 8), id[2], id[3], static_cast<unsigned>(id[4] | id[5] << 8),
                  2000u + id[6], id[7], id[8], identity_.empty() ? "as made" : "written");
    lines.emplace_back(text);
    return lines;
  }

 private:
  // The RS-232 code follows the speed the converter hears until a write gives both.
  Bytes reportedSpeeds() const { return Bytes{speedsWritten_ ? speeds_[0] : codeOf(speed()), speeds_[1]}; }

  // Model code, hardware and software versions, serial number (16 bits), date of manufacture.
  Bytes madeIdentity() const {
    Bytes b;
    putU16(b, type());
    b.push_back(hardwareVersion());
    b.push_back(softwareVersion());
    putU16(b, static_cast<uint16_t>(serial()));
    b.insert(b.end(), made_.begin(), made_.end());
    return b;
  }

  bool unlocked_ = false;
  std::array<uint8_t, 2> speeds_{0, 2};  // as last written: RS-232 code, RS-485 code
  bool speedsWritten_ = false;
  std::array<uint8_t, 3> made_{24, 1, 15};
  Bytes identity_;  // as last written, once written
};

}  // namespace

std::unique_ptr<Device> makeRk3744() { return std::make_unique<Rk3744>(); }

}  // namespace morvell::sim::modules
