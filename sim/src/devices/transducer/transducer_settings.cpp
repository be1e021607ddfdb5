// The seed keys of a transducer (also set at run time through the control interface).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "devices/transducer/hex_text.h"
#include "devices/transducer/transducer.h"
#include "line/values.h"

namespace morvell::sim::transducer {
namespace {

// Parses an unsigned number and stores it only if it is no greater than max. On failure the field
// keeps its value and error names the key and limit. T may be bool, as for the curve key with max
// 1.
template <typename T>
bool setInt(std::string_view value, uint64_t max, T& field, std::string& error, std::string_view key) {
  auto v = parseUnsigned(value);
  if (!v || *v > max) {
    error = std::string(key) + " takes a number up to " + std::to_string(max);
    return false;
  }
  field = static_cast<T>(*v);
  return true;
}

// Both bounds are inclusive. The field changes only on success.
bool setReal(std::string_view value, double lo, double hi, double& field, std::string& error, std::string_view key) {
  auto v = parseReal(value);
  if (!v || *v < lo || *v > hi) {
    error = std::string(key) + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  field = *v;
  return true;
}

// Needs exactly N hex bytes, so a short or long value is rejected and the block left as it was.
template <size_t N>
bool setBlock(std::string_view value, std::array<uint8_t, N>& block, std::string& error, std::string_view key) {
  auto b = hexBytes(value);
  if (!b || b->size() != N) {
    error = std::string(key) + " takes " + std::to_string(N) + " hex bytes";
    return false;
  }
  std::copy(b->begin(), b->end(), block.begin());
  return true;
}

}  // namespace

// Tries key groups in order: identity, working point, clock, status and blocks, setting records,
// truth, calibrator, protocol, curve and profile, archive, and finally the base Device. It returns
// false with error set when the value is rejected.
bool Transducer::configure(std::string_view key, std::string_view value, std::string& error) {
  // Identity keys edit a copy, so a rejected value leaves the live identity and its traits
  // untouched.
  Identity id = identity_;
  bool identityKey = true;
  bool ok = true;
  if (key == "model") ok = setInt(value, 0xFFFF, id.model, error, key);
  else if (key == "variant") ok = setInt(value, 0xFF, id.variant, error, key);
  else if (key == "version") ok = setInt(value, 0xFF, id.version, error, key);
  else if (key == "input") ok = setInt(value, 0x0F, id.inputType, error, key);
  else if (key == "supply") ok = setInt(value, 0x0F, id.supplyKind, error, key);
  else if (key == "analog_kind") ok = setInt(value, 7, id.analogKind, error, key);
  else if (key == "curve") ok = setInt(value, 1, id.curve, error, key);
  else if (key == "sub_model") ok = setInt(value, 0x0F, id.subModel, error, key);
  else if (key == "serial") ok = setInt(value, 0xFFFFFF, id.serial, error, key);
  else identityKey = false;
  // Archives are refitted after every accepted identity change because their layout depends on
  // variant and version.
  if (identityKey) {
    if (ok) setIdentity(id);
    if (ok) fitArchives();
    return ok;
  }

  // These keys change the simulated measurement point itself.
  WorkingPoint& p = measurements_.point();
  if (key == "load") return setReal(value, 0, 2, p.load, error, key);
  if (key == "power_factor") return setReal(value, -1, 1, p.powerFactor, error, key);
  if (key == "frequency") return setReal(value, 40, 70, p.frequency, error, key);
  if (key == "analog1_ma") return setReal(value, 0, 30, p.analog[0], error, key);
  if (key == "analog2_ma") return setReal(value, 0, 30, p.analog[1], error, key);
  if (key == "energy_wh") return setReal(value, 0, 4e9, measurements_.energies().activeConsumed, error, key);
  if (key == "moving") {
    auto v = parseSwitch(value);
    // The comma expression sets error and returns false in one statement, as in the keys below.
    if (!v) return error = "moving takes on or off", false;
    p.moving = *v;
    return true;
  }
  if (key == "clock_offset") {
    auto v = parseSigned(value);
    if (!v) return error = "clock_offset takes seconds", false;
    clock_.setOffset(std::chrono::seconds(*v));
    return true;
  }
  if (key == "power_on" || key == "power_off") {
    const auto t = DeviceClock::parseText(value);
    if (!t) return error = std::string(key) + " takes a time YYYY-MM-DD HH:MM:SS", false;
    key == "power_on" ? clock_.setPowerOn(*t) : clock_.setPowerOff(*t);
    return true;
  }
  if (key == "clock_ppm") {
    auto v = parseReal(value);
    if (!v || *v < -1e5 || *v > 1e5) return error = "clock_ppm takes parts per million", false;
    clock_.setRatePpm(*v);
    return true;
  }
  if (key == "summer_time") {
    auto v = parseSwitch(value);
    if (!v) return error = "summer_time takes on or off", false;
    clock_.setSummerTime(*v);
    return true;
  }
  if (key == "program_crc") return setInt(value, 0xFFFFFFFF, programCrc_, error, key);
  if (key == "metrology_crc") return setInt(value, 0xFFFFFFFF, metrologyCrc_, error, key);
  if (key == "telecontrol") return setInt(value, 0xFF, status_.telecontrol, error, key);
  if (key == "telesignal") return setInt(value, 0xFF, status_.telesignal, error, key);
  if (key == "tu_latch") return setInt(value, 0xFF, status_.telecontrolLatch, error, key);
  if (key == "error_byte") return setInt(value, 0xFF, status_.errorByte, error, key);
  if (key == "active_setpoints") return setInt(value, 0xFFFF, status_.activeSetpoints, error, key);
  if (key == "setpoints") {
    auto b = hexBytes(value);
    // The length follows the current identity's setpoint shape, for example 46 bytes for variant
    // 0x17, so set the variant before the setpoints.
    if (!b || b->size() != traits().setpointSize())
      return error = "setpoints takes " + std::to_string(traits().setpointSize()) + " hex bytes", false;
    setpoints_ = *b;
    return true;
  }
  // Returns an engaged value only when the key belongs to the setting records. Otherwise the chain
  // continues.
  if (auto records = settingRecords_.configure(key, hexBytes(value), false, error)) return *records;
  // Configuration byte 5 carries the tariff count that fitArchives reads, so archives are refitted
  // after the block is replaced.
  if (key == "config") return setBlock(value, config_, error, key) && (fitArchives(), true);
  if (key == "season") {
    if (!setBlock(value, season_, error, key)) return false;
    // The clock receives the new season block as well, so it sees the same season settings the
    // device stores.
    clock_.setSeason(season_);
    return true;
  }
  if (key == "power_slices") return setBlock(value, powerSlices_, error, key);
  if (key == "sensor_state") return setBlock(value, sensorState_, error, key);
  if (key == "stop_curve_mask") return setBlock(value, stopCurveMask_, error, key);
  if (key == "calibration_rates") return setBlock(value, calibrationRates_, error, key);
  if (key == "coefficients") return setBlock(value, coefficients_, error, key);
  if (key == "stand" || key == "reference") {
    const auto v = parseSwitch(value);
    if (!v) return error = std::string(key) + " takes on or off", false;
    // Switching on needs a stand, but switching off is always accepted.
    if (*v && !stand_) return error = "this device has no stand to read", false;
    (key == "stand" ? onStand_ : reference_) = *v;
    return true;
  }
  if (auto truth = configureTruth(truth_, key, value, error)) return *truth;
  // The calibrator number 0..7 indexes the eight rates, and the selected rate is recomputed after
  // the change.
  if (key == "calibrator") return setInt(value, 7, calibrator_, error, key) && (selectCalibratorRate(), true);
  if (key == "calibrator_ppm") {
    std::array<double, 8> ppm{};
    size_t n = 0, from = 0;
    const std::string text(value);
    // Reads up to eight comma-separated rates. With "1,2,3,4,5,6,7,8" the last piece ends at the
    // string's end and leaves `from` one past it. A ninth value stops the loop with `from` still
    // inside the text, which the check below rejects. The array is replaced only when all eight
    // rates parse.
    while (n < ppm.size() && from <= text.size()) {
      const size_t comma = std::min(text.find(',', from), text.size());
      const auto v = parseReal(std::string_view(text).substr(from, comma - from));
      if (!v || !std::isfinite(*v) || *v < -1000 || *v > 1000) break;
      ppm[n++] = *v;
      from = comma + 1;
    }
    if (n != ppm.size() || from <= text.size()) return error = "calibrator_ppm takes eight rates from -1000 to 1000 ppm, comma-separated", false;
    calibratorPpm_ = ppm;
    selectCalibratorRate();
    return true;
  }
  if (key == "protocol") {
    uint8_t protocol = 0;
    // Values 0 and 1 pass setInt but are refused here, and the error is rewritten to one message
    // either way.
    if (!setInt(value, 3, protocol, error, key) || protocol < 2) return error = "protocol takes 2 or 3", false;
    protocol_ = protocol;
    return true;
  }
  // Byte 0 of the curve settings holds the buffer count, capped at kCurveMaxBuffers.
  if (key == "curve_buffers") return setInt(value, kCurveMaxBuffers, curves_.settings()[0], error, key);
  if (key == "curve_after_fault") {
    uint16_t records = 0;
    if (!setInt(value, 0xFFFF, records, error, key)) return false;
    // Bytes 1..2 of the curve settings hold the record count after a fault.
    setU16(&curves_.settings()[1], records);
    return true;
  }
  if (key == "profile_config") {
    auto c = ProfileConfig::parse(value);
    if (!c) return error = "profile_config takes mask,interval type,interval,stop mask,records after stop", false;
    profiles_ = *c;
    // Replacing the profile configuration refits the profile journal so it matches the new
    // configuration.
    fitProfileJournal();
    return true;
  }
  if (auto archive = configureArchive(key, value, error)) return *archive;
  return Device::configure(key, value, error);
}

// Gives the archives the frequency word that the current traits give for 50 Hz, the tariff count
// from configuration byte 5, and the clock with the present time. It runs after identity and
// configuration changes.
void Transducer::fitArchives() {
  constexpr size_t kTariffCountByte = 5;
  archives_.setFrequencyWord(traits().frequencyWord(50.0));
  archives_.fitToVariant(identity_.variant, identity_.version, config_[kTariffCountByte], clock_,
                         DeviceClock::Clock::now());
}

}  // namespace morvell::sim::transducer
