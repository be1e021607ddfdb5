// RK3758: temperature converter reading digital sensors. Sensor count, the
// addressed (10 bytes a sensor) and plain (2 bytes a sensor and a mask)
// temperature reads in 1/16 degree, calibration, the current calibrator, the
// temperature limits and the telecontrol output. After software version 6 the
// full re-initialisation, calibration and limit writes need the setpoint
// password as well. Command 138 is both the calibrator read and, behind a
// write enable, the limit write.
#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <vector>

#include "devices/modules/module.h"
#include "devices/modules/module_kinds.h"
#include "line/values.h"

namespace morvell::sim::modules {
namespace {

enum : uint8_t {
  CurrentCalibrator = 133,
  Init = 134,
  Calibrate = 135,
  SensorCount = 136,
  Temperatures = 137,
  CalibratorOrLimits = 138,
  GetLimits = 139,
  SetTelecontrol = 140,
  GetTelecontrol = 141,
};

constexpr size_t kMaxSensors = 25;  // what one addressed read can carry
constexpr uint8_t kPasswordAfter = 6;

struct Sensor {
  int16_t sixteenths = 0;
  std::array<uint8_t, 7> id{};
  bool answers = true;
};

const CommandEntry kCommands[] = {
    {CurrentCalibrator, "current calibrator", nullptr, 0, 0, true, 0, {}},
    {Init, "initialise", nullptr, 0, need::WriteEnable, true, 0, {}},
    {Calibrate, "calibrate", nullptr, 0, need::WriteEnable, true, 0, {}},
    {SensorCount, "sensor count", nullptr, 2, 0, false, 0, {}},
    {Temperatures, "temperatures", nullptr, kAnswerVaries, 0, false, 0, {}},
    // The calibrator value, or behind a write enable the limit write.
    {CalibratorOrLimits, "calibrator value or limits", nullptr, kAnswerVaries, 0, false, 0, {}},
    {GetLimits, "read limits", nullptr, kAnswerVaries, 0, false, 0, {}},
    {SetTelecontrol, "write telecontrol", nullptr, 0, 0, true, 0, {}},
    {GetTelecontrol, "read telecontrol", nullptr, 10, 0, false, 0, {}},
};

class Rk3758 final : public Module {
 public:
  Rk3758() : Module(0x3758) { setSensors({21.5, 22.0}); }
  std::string_view kind() const override { return "rk3758"; }

 protected:
  std::span<const CommandEntry> moduleCommands() const override { return kCommands; }
  // After software 6 initialising (byte 0 = 0) and calibrating need the
  // setpoint password too; command 138 behind a write enable is the limit write.
  uint8_t extraNeeds(const Request& r) const override {
    const uint8_t password = softwareVersion() > kPasswordAfter ? need::Password0 : 0;
    switch (r.command) {
      case Init:
        return r.u8(0) == 0 ? password : 0;
      case Calibrate:
        return password;
      case CalibratorOrLimits:
        limitWrite_ = preCommands().writeEnabled();
        return limitWrite_ ? need::WriteEnable | password : 0;
      default:
        return 0;
    }
  }
  bool extraWrite(const Request& r) const override { return r.command == CalibratorOrLimits && limitWrite_; }

  std::optional<Bytes> handleModule(const Request& r, const DeviceContext&) override {
    switch (r.command) {
      case CurrentCalibrator:
        pwm_ = r.u8(0) == 1 ? r.u16(1) : 0;
        return std::nullopt;
      case Init:
        return std::nullopt;  // the sensors found stay as they are
      case Calibrate:
        if (!sensors_.empty()) sensors_[0].sixteenths = static_cast<int16_t>(r.u16(0));
        calibratedByMaker_ = 0;
        return std::nullopt;
      case SensorCount:
        return Bytes{static_cast<uint8_t>(sensors_.size()), calibratedByMaker_};
      case Temperatures:
        return r.u8(0) == 0 ? addressed() : plain();
      case CalibratorOrLimits:
        if (limitWrite_) {
          std::copy_n(r.params.begin(), limits_.size(), limits_.begin());
          return std::nullopt;
        }
        {
          Bytes b;
          putU16(b, pwm_);
          return b;
        }
      case GetLimits:
        return Bytes(limits_.begin(), limits_.end());
      case SetTelecontrol:
        telecontrol_ = r.u8(0) == 1 ? 1 : 0;
        return std::nullopt;
      case GetTelecontrol: {
        Bytes b{telecontrol_};
        b.resize(kDataSize, 0);
        return b;
      }
      default:
        return std::nullopt;
    }
  }

  bool configureModule(std::string_view key, std::string_view value, std::string& error) override {
    if (key == "temperatures") {  // degrees, one per sensor: "21.5, 22, -3.25"
      std::vector<double> t;
      std::stringstream in{std::string(value)};
      std::string item;
      while (std::getline(in, item, ',')) {
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        auto v = parseReal(item);
        if (!v || *v < -2048 || *v >= 2048) return error = "temperatures takes degrees, comma separated", false;
        t.push_back(*v);
      }
      if (t.size() > kMaxSensors) return error = "temperatures takes at most 25 sensors", false;
      setSensors(t);
      return true;
    }
    uint64_t v = 0;
    if (key == "silent") {  // bit i: sensor i + 1 does not answer
      if (!number(value, 0x1FFFFFF, v, error, key)) return false;
      for (size_t i = 0; i < sensors_.size(); ++i) sensors_[i].answers = !(v & (1u << i));
      return true;
    }
    if (key == "calibrated") {
      if (!number(value, 1, v, error, key)) return false;
      calibratedByMaker_ = static_cast<uint8_t>(v);
      return true;
    }
    return false;
  }

  std::string moduleDetails() const override { return ", " + std::to_string(sensors_.size()) + " sensors"; }

 private:
  void setSensors(const std::vector<double>& degrees) {
    sensors_.clear();
    for (size_t i = 0; i < degrees.size(); ++i) {
      Sensor s;
      s.sixteenths = static_cast<int16_t>(std::lround(degrees[i] * 16));
      s.id = {0x28, static_cast<uint8_t>(0x10 + i), 0xA2, 0x5C, 0x07, 0x00, static_cast<uint8_t>(0x80 + i)};
      sensors_.push_back(s);
    }
  }

  Bytes addressed() const {
    Bytes b;
    for (const Sensor& s : sensors_) {
      putU16(b, static_cast<uint16_t>(s.sixteenths));
      b.insert(b.end(), s.id.begin(), s.id.end());
      b.push_back(s.answers ? 1 : 0);
    }
    return b;
  }

  Bytes plain() const {
    Bytes b;
    uint32_t answered = 0;
    for (size_t i = 0; i < sensors_.size(); ++i) {
      putU16(b, static_cast<uint16_t>(sensors_[i].sixteenths));
      if (sensors_[i].answers) answered |= 1u << i;
    }
    b.push_back(static_cast<uint8_t>(answered));
    return b;
  }

  std::vector<Sensor> sensors_;
  uint8_t calibratedByMaker_ = 1;
  uint16_t pwm_ = 0;
  std::array<uint8_t, 5> limits_{};
  uint8_t telecontrol_ = 0;
  mutable bool limitWrite_ = false;
};

}  // namespace

std::unique_ptr<Device> makeRk3758() { return std::make_unique<Rk3758>(); }

}  // namespace morvell::sim::modules
