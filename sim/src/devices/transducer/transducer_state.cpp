// The transducer's state as text: the seed entries that recreate it (the
// control command save) and the lines the control command show prints.
#include <algorithm>
#include <cstdio>

#include "devices/transducer/archive_keys.h"
#include "devices/transducer/transducer.h"

namespace morvell::sim::transducer {
namespace {

// Zero bytes give an empty string without calling hexText.
std::string hex(const uint8_t* data, size_t size) { return size ? hexText(data, size) : std::string(); }
template <typename C>
std::string hex(const C& c) {
  return hex(c.data(), c.size());
}
// Up to nine significant digits, switching to exponent form for larger values: 1234567890 gives
// "1.23456789e+09".
std::string number(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", v);
  return b;
}
// "0x" and uppercase hex padded with zeros to at least `digits`: code(0x1A, 4) gives "0x001A".
std::string code(unsigned v, int digits) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%0*X", digits, v);
  return b;
}
// Prints elements 0 to 5 as date and time with "20" before element 0, skips element 6, and prints
// element 7 as the weekday.
std::string timeText(const DeviceTime& t) {
  char b[48];
  std::snprintf(b, sizeof b, "20%02u-%02u-%02u %02u:%02u:%02u weekday %u", t[0], t[1], t[2], t[3], t[4], t[5], t[7]);
  return b;
}

}  // namespace

// The base device's entries come first, then the fixed list, then entries written only when they
// carry something other than their default.
std::vector<std::pair<std::string, std::string>> Transducer::seedEntries() const {
  auto out = Device::seedEntries();
  const Measurements& m = measurements_;
  const WorkingPoint& p = m.point();
  // duration_cast truncates toward zero, so fractions of a second in the offset are lost.
  const auto offset = std::chrono::duration_cast<std::chrono::seconds>(clock_.offset()).count();
  std::vector<std::pair<std::string, std::string>> more = {
      {"model", code(identity_.model, 4)},
      {"variant", code(identity_.variant, 2)},
      {"version", std::to_string(identity_.version)},
      {"input", std::to_string(identity_.inputType)},
      {"supply", std::to_string(identity_.supplyKind)},
      {"analog_kind", std::to_string(identity_.analogKind)},
      {"curve", identity_.curve ? "1" : "0"},
      {"sub_model", std::to_string(identity_.subModel)},
      {"serial", std::to_string(identity_.serial)},
      {"program_crc", code(programCrc_, 8)},
      {"metrology_crc", code(metrologyCrc_, 8)},
      {"load", number(p.load)},
      {"power_factor", number(p.powerFactor)},
      {"frequency", number(p.frequency)},
      {"analog1_ma", number(p.analog[0])},
      {"analog2_ma", number(p.analog[1])},
      {"moving", p.moving ? "on" : "off"},
      {"energy_wh", number(const_cast<Measurements&>(m).energies().activeConsumed)},
      {"clock_offset", std::to_string(offset)},
      {"clock_ppm", number(clock_.ratePpm())},
      {"power_on", DeviceClock::text(clock_.powerOn())},
      {"power_off", DeviceClock::text(clock_.powerOff())},
      {"summer_time", clock_.summerTime() ? "on" : "off"},
      {"telecontrol", std::to_string(status_.telecontrol)},
      {"telesignal", std::to_string(status_.telesignal)},
      {"tu_latch", std::to_string(status_.telecontrolLatch)},
      {"error_byte", std::to_string(status_.errorByte)},
      {"active_setpoints", std::to_string(status_.activeSetpoints)},
      {"setpoints", hex(setpoints_)},
      {"config", hex(config_)},
      {"season", hex(season_)},
      {"power_slices", hex(powerSlices_)},
      {"sensor_state", hex(sensorState_)},
      {"stop_curve_mask", hex(stopCurveMask_)},
      {"calibration_rates", hex(calibrationRates_)},
      {"coefficients", hex(coefficients_)},
      {"protocol", std::to_string(protocol_)},
      {"curve_buffers", std::to_string(curves_.buffers())},
      {"curve_after_fault", std::to_string(curves_.afterFault())},
      {"profile_config", profiles_.text()},
  };
  out.insert(out.end(), more.begin(), more.end());
  // All-zero calibrator rates omit both calibrator_ppm and calibrator, so the rate and the
  // calibrator index are saved only together.
  if (std::any_of(calibratorPpm_.begin(), calibratorPpm_.end(), [](double v) { return v != 0; })) {
    std::string rates;
    // Comma-joined, as in "0,2.5,0".
    for (double ppm : calibratorPpm_) rates += (rates.empty() ? "" : ",") + number(ppm);
    out.emplace_back("calibrator_ppm", rates);
    out.emplace_back("calibrator", std::to_string(calibrator_));
  }
  // The true words once a write (or the key) fixed any of them; until then the errors they follow.
  if (truth_.anyFixed()) {
    // Once any word is fixed, the computed true block is saved in place of the gain and frequency
    // errors.
    out.emplace_back("true_coefficients", hex(truth_.trueBlock(coefficients_, traits().periodFrequency())));
  } else {
    // Errors that are all zero are left out.
    if (truth_.gainErrors() != std::array<double, 3>{}) out.emplace_back("gain_error", phaseListText(truth_.gainErrors()));
    if (truth_.frequencyError() != 0) out.emplace_back("freq_error", number(truth_.frequencyError()));
  }
  // Phase errors are saved in both cases.
  if (truth_.phaseErrors() != std::array<double, 3>{}) out.emplace_back("phase_error", phaseListText(truth_.phaseErrors()));
  // These flags appear only when set; a missing key means off.
  if (onStand_) out.emplace_back("stand", "on");
  if (reference_) out.emplace_back("reference", "on");
  std::string zones;
  // The const_cast lets this const method call tariffZones() and all() on the store.
  auto& store = const_cast<ArchiveStore&>(archives_);
  for (int16_t z : store.tariffZones()) zones += (zones.empty() ? "" : ",") + std::to_string(z);
  // Always written, even when empty, unlike the optional keys above.
  out.emplace_back("tariff_zones", zones);
  // Setting records are saved only where the model's traits have them.
  if (traits().settingRecords())
    for (auto& entry : settingRecords_.seedEntries(false)) out.push_back(std::move(entry));
  // Each archive's keys are prefixed by its kind: kind 3 gives "archive3_shape" with the value
  // "recordSize,capacity".
  for (const auto& [kind, a] : store.all()) {
    const std::string k = "archive" + std::to_string(kind) + "_";
    out.emplace_back(k + "shape", std::to_string(a.recordSize()) + "," + std::to_string(a.capacity()));
    const uint32_t held = a.valid();
    // All valid records from index 0 as one hex string; an empty archive saves no records key.
    if (held) out.emplace_back(k + "records", hex(*a.read(0, held)));
    // Count and wrapped flag are written only for an archive that has wrapped.
    if (a.wrapped()) {
      out.emplace_back(k + "wrapped", "on");
      out.emplace_back(k + "count", std::to_string(a.written()));
    }
    // The default clear method is not written.
    if (a.clearMethod() != Archive::kClearAlways) out.emplace_back(k + "clear_method", clearMethodName(a.clearMethod()));
  }
  return out;
}

std::vector<std::string> Transducer::show() const {
  std::vector<std::string> out{describe()};
  // Sampled once, so the clock line shows a single instant.
  const auto now = DeviceClock::Clock::now();
  out.push_back("identity: " + hex(identity_.answer()));
  out.push_back("clock: " + timeText(clock_.timeAt(now)) + ", power on " + timeText(clock_.powerOn()) +
                ", power off " + timeText(clock_.powerOff()));
  out.push_back("config: " + hex(config_));
  out.push_back("setpoints: " + hex(setpoints_));
  if (traits().settingRecords())
    for (const auto& [key, value] : settingRecords_.seedEntries(false)) out.push_back(key + ": " + value);
  std::string rates;
  // Unlike seedEntries(), the calibrator line is printed even when every rate is zero.
  for (double ppm : calibratorPpm_) rates += (rates.empty() ? "" : ",") + number(ppm);
  out.push_back("calibrator: " + std::to_string(calibrator_) + " (ppm " + rates + "), calibration_rates: " +
                hex(calibrationRates_) + ", protocol: " + std::to_string(protocol_));
  out.push_back("coefficients: " + hex(coefficients_));
  out.push_back("true coefficients: " + hex(truth_.trueBlock(coefficients_, traits().periodFrequency())) +
                ", gain error " + phaseListText(truth_.gainErrors()) + " %, frequency error " +
                number(truth_.frequencyError()) + " %, phase error " + phaseListText(truth_.phaseErrors()) +
                " deg, reads " + (reference_ ? "the stand exactly" : onStand_ ? "the stand" : "its working point"));
  out.push_back("season: " + hex(season_) + ", power slices: " + hex(powerSlices_) +
                ", stop-write curve mask: " + hex(stopCurveMask_));
  char status[96];
  // Each status byte as two uppercase hex digits.
  std::snprintf(status, sizeof status, "status: telecontrol %02X telesignal %02X latch %02X error %02X",
                status_.telecontrol, status_.telesignal, status_.telecontrolLatch, status_.errorByte);
  out.emplace_back(status);
  std::string journals = "journals:";
  // One entry per archive, such as " 3=10/64" for 10 valid records out of 64.
  for (const auto& [kind, a] : const_cast<ArchiveStore&>(archives_).all())
    journals += " " + std::to_string(kind) + "=" + std::to_string(a.valid()) + "/" + std::to_string(a.capacity());
  out.push_back(journals);
  return out;
}

}  // namespace morvell::sim::transducer
