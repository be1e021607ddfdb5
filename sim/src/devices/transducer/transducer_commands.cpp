// The transducer's command table: for every code (and form of a code) the
// answer size, the pre-commands it needs, whether it writes, the parameter
// bytes that are secrets, the state field it changes and the handler. The
// pre-command check, the write faults, the listings and the handling all
// read this one table.
#include "devices/transducer/precise_data.h"
#include "devices/transducer/transducer.h"

namespace morvell::sim::transducer {
namespace {

using T = Transducer;
using need::FactoryUnlock;
using need::Password0;
using need::Password1;
using need::WriteEnable;

constexpr uint8_t kIdentityWriteKind = 0xA0;
constexpr const char* kCoefficientsKey = "coefficients";
constexpr uint8_t kFrequencyWriteWithoutUnlock = 0x03;  // the variant that writes command 17 behind the write enable alone
constexpr uint8_t kTimePasswordFrom = 30;  // variant 0x17 versions that set the clock behind the time password

// Requests whose first two bytes equal the firmware's hidden prefix take the hidden forms of codes
// 23 and 24. Those rows sit before the formless rows of the same codes.
bool hidden(const Request& r, const FirmwareConstants& fw) { return r.u16(0) == fw.hiddenPrefix; }
// Command 4 with 0xA0: the identity write; its short form carries the factory
// unlock word in bytes 5..8 and needs only the write enable.
bool identityShort(const Request& r, const FirmwareConstants& fw) {
  // u32(5) covers bytes 5..8, the bytes its row marks secret with secretBytes(5, 8). The matching
  // unlock word in the request is why this form's row asks for WriteEnable without FactoryUnlock.
  return r.u8(0) == kIdentityWriteKind && r.u32(5) == fw.factoryUnlockWord;
}
// This form accepts every request the short form accepts, so the short row has to stay above it in
// the table. Without the unlock word the request lands here and needs FactoryUnlock as well.
bool identityLong(const Request& r, const FirmwareConstants&) { return r.u8(0) == kIdentityWriteKind; }
// Byte 0 equal to zero picks minute synchronisation, which needs no pre-command. Any other code-27
// request is the tariff-zone write, which needs WriteEnable. Both rows share archiveRequest.
bool minuteSync(const Request& r, const FirmwareConstants&) { return r.u8(0) == 0; }
// Command 41 from version 10: [0x00, rate, rate] writes, [0x01] reads the rate bytes.
bool ratesWrite(const Request& r, const FirmwareConstants&) { return r.u8(0) == 0x00; }
// A byte 0 other than 0x00 or 0x01 matches neither rates form.
bool ratesRead(const Request& r, const FirmwareConstants&) { return r.u8(0) == 0x01; }
// Used by command() to find the code whose meaning depends on the program version.
constexpr uint8_t kCalibrationCommand = 41;
// Example: at version 9 a request [0x01] still selects a calibrator instead of reading rates.
constexpr uint8_t kRatesFrom = 10;  // versions that take rate bytes instead of a calibrator number


}  // namespace

// The table is a function-local static, built once, so every row keeps one address for the life of
// the program. command(), ownRows() and handle() all depend on that, because handle() finds a
// handler by comparing row addresses. Within one code, rows with a form predicate come before the
// formless row, which serves as the fallback. kAnswerVaries marks answers whose size depends on
// the request. Several codes share one handler (10..13, the archive and the profile codes), so
// that handler must tell the codes apart from the request.
std::span<const CommandRow<Transducer>> Transducer::commands() {
// clang-format off
  static const CommandRow<Transducer> kCommands[] = {
  // code, name, form, answer, needs, write, secret, field; handler
  {{2, "set address", nullptr, 0, WriteEnable, true, 0, {}}, &T::setAddressCommand},
  {{3, "read address", nullptr, 10, 0, false, 0, {}}, &T::readAddress},
  {{4, "identity write (short)", identityShort, 0, WriteEnable, true, secretBytes(5, 8), {}}, &T::writeIdentityShort},
  {{4, "identity write (long)", identityLong, 0, WriteEnable | FactoryUnlock, true, 0, {}}, &T::writeIdentityLong},
  {{4, "set password", nullptr, 0, WriteEnable, true, secretBytes(1, 8), {}}, &T::setPasswordCommand},
  {{5, "set telecontrol outputs", nullptr, 0, 0, true, secretBytes(5, 6), {}}, &T::setTelecontrol},
  {{7, "read data", nullptr, kAnswerVaries, 0, false, 0, {}}, &T::readData},
  {{8, "identify", nullptr, 10, 0, false, 0, {}}, &T::identify},
  {{10, "read coefficients of phase A", nullptr, 10, 0, false, 0, {}}, &T::readCoefficients},
  {{11, "read coefficients of phase B", nullptr, 10, 0, false, 0, {}}, &T::readCoefficients},
  {{12, "read coefficients of phase C", nullptr, 10, 0, false, 0, {}}, &T::readCoefficients},
  {{13, "read frequency coefficients", nullptr, 5, 0, false, 0, {}}, &T::readCoefficients},
  {{14, "write coefficients of phase A", nullptr, 0, WriteEnable | FactoryUnlock, true, 0, kCoefficientsKey}, &T::writeCoefficients},
  {{15, "write coefficients of phase B", nullptr, 0, WriteEnable | FactoryUnlock, true, 0, kCoefficientsKey}, &T::writeCoefficients},
  {{16, "write coefficients of phase C", nullptr, 0, WriteEnable | FactoryUnlock, true, 0, kCoefficientsKey}, &T::writeCoefficients},
  {{17, "write frequency coefficients", nullptr, 0, WriteEnable | FactoryUnlock, true, 0, kCoefficientsKey}, &T::writeCoefficients},
  {{18, "write setpoints", nullptr, 0, WriteEnable | Password0, true, 0, "setpoints"}, &T::writeSetpointPart},
  {{19, "reset energy counters", nullptr, 0, 0, true, secretBytes(0, 3), {}}, &T::resetCounters},
  {{20, "reset pulse counters", nullptr, 0, 0, true, secretBytes(0, 3), {}}, &T::resetCounters},
  {{21, "set line speed", nullptr, 0, WriteEnable, true, 0, {}}, &T::setLineSpeed},
  {{22, "fix data", nullptr, 0, 0, false, 0, {}}, &T::fixDataCommand},
  {{23, "inside data", hidden, 8, 0, false, secretBytes(0, 1), {}}, &T::insideData},
  {{23, "set clock", nullptr, 0, 0, true, 0, {}}, &T::setClock},
  {{24, "clear passwords", hidden, 0, WriteEnable, true, secretBytes(0, 3), {}}, &T::clearPasswords},
  {{24, "read clock", nullptr, 9, 0, false, 0, {}}, &T::readClock},
  {{25, "set season", nullptr, 0, WriteEnable, true, 0, "season"}, &T::setSeason},
  {{26, "read season", nullptr, 6, 0, false, 0, {}}, &T::readSeason},
  {{27, "minute synchronisation", minuteSync, 0, 0, true, 0, {}}, &T::archiveRequest},
  {{27, "set tariff zone", nullptr, 0, WriteEnable, true, 0, "tariff_zones"}, &T::archiveRequest},
  {{28, "read tariff zones or setting record", nullptr, kAnswerVaries, 0, false, 0, {}}, &T::readRecordOrZones},
  {{29, "clear archive", nullptr, 0, WriteEnable, true, secretBytes(1, 4), {}}, &T::archiveRequest},
  {{30, "archive information", nullptr, kAnswerVaries, 0, false, 0, {}}, &T::archiveRequest},
  {{31, "read archive records", nullptr, kAnswerVaries, 0, false, 0, {}}, &T::archiveRequest},
  {{32, "set power slices", nullptr, 0, WriteEnable, true, 0, "power_slices"}, &T::setPowerSlices},
  {{33, "read power slices", nullptr, 3, 0, false, 0, {}}, &T::readPowerSlices},
  {{34, "read curve settings", nullptr, 10, 0, false, 0, {}}, &T::readCurveSettings},
  {{35, "read curve form", nullptr, kAnswerVaries, 0, false, 0, {}}, &T::readCurve},
  {{36, "restore emergency curve", nullptr, 0, 0, true, 0, {}}, &T::restoreCurve},
  {{37, "read sensor state", nullptr, 5, 0, false, 0, {}}, &T::readSensorState},
  {{38, "set fixation time", nullptr, 0, 0, true, 0, "fix_timer"}, &T::setFixTimer},
  {{39, "set stop-write curve mask", nullptr, 0, WriteEnable, true, 0, "stop_curve_mask"}, &T::setStopCurveMask},
  {{40, "read stop-write curve mask", nullptr, 2, 0, false, 0, {}}, &T::readStopCurveMask},
  {{41, "write calibration rates", ratesWrite, 0, WriteEnable | FactoryUnlock, true, 0, "calibration_rates"}, &T::writeCalibrationRates},
  {{41, "read calibration rates", ratesRead, 10, 0, false, 0, {}}, &T::readCalibrationRates},
  {{41, "select calibrator", nullptr, 0, WriteEnable, true, 0, {}}, &T::selectCalibrator},
  {{42, "write archive record", nullptr, 0, WriteEnable, true, 0, {}}, &T::archiveRequest},
  {{43, "write configuration", nullptr, 0, WriteEnable, true, 0, "config"}, &T::writeConfig},
  {{44, "read configuration", nullptr, 9, 0, false, 0, {}}, &T::readConfig},
  {{45, "write curve settings", nullptr, 0, WriteEnable, true, 0, {}}, &T::writeCurveSettings},
  {{46, "write telecontrol", nullptr, 0, WriteEnable | Password0, true, 0, settings::kOutputsKey}, &T::writeTelecontrolRecord},
  {{kPreciseDataCommand, "read extended data", nullptr, kAnswerVaries, 0, false, 0, {}}, &T::readPreciseData},
  {{48, "write profile configuration", nullptr, 0, WriteEnable | Password1, true, 0, {}}, &T::profileRequest},
  {{49, "read profile configuration", nullptr, 12, 0, false, 0, {}}, &T::profileRequest},
  {{50, "start profile recording", nullptr, 0, 0, true, 0, {}}, &T::profileRequest},
  {{51, "stop profile recording", nullptr, 0, 0, true, 0, {}}, &T::profileRequest},
  {{130, "write settings", nullptr, 0, WriteEnable | Password0, true, 0, {}}, &T::takeWithoutEffect},
  {{255, "set protocol", nullptr, 0, WriteEnable, true, secretBytes(1, 4), {}}, &T::setProtocol},
};
// clang-format on
  return kCommands;
}

// Returns a pointer into the static table, or nullptr when no row fits. The version rule runs
// before the generic search because the version-10 form predicates would otherwise split command
// 41 into the rates forms.
const CommandEntry* Transducer::command(const Request& r, const FirmwareConstants& fw) const {
  // Below version 10 command 41 only selects a calibrator, whatever its byte 0.
  if (r.command == kCalibrationCommand && identity_.version < kRatesFrom)
    for (const auto& row : commands())
      if (row.rule.code == kCalibrationCommand && !row.rule.form) return &row.rule;
  // findCommand hands back the whole row; only its rule part is returned.
  const auto* row = findCommand(commands(), r, fw);
  return row ? &row->rule : nullptr;
}

// Lists every row, including each form of a shared code, in table order. The pointers stay valid
// because the table is static.
std::vector<const CommandEntry*> Transducer::ownRows() const {
  std::vector<const CommandEntry*> rows;
  for (const auto& row : commands()) rows.push_back(&row.rule);
  return rows;
}

// Adjusts the table's pre-command mask to the identity. Example: model 0x4710, variant 0x17,
// version 30 makes the formless set-clock row need its own mask plus Password1. Below version 30,
// or on another model, the table mask applies unchanged.
uint8_t Transducer::needs(const CommandEntry& rule, const Request&, const FirmwareConstants&) const {
  const Identity& id = identity_;
  const bool timePassword = id.model == kModel4710 && id.variant == 0x17 && id.version >= kTimePasswordFrom;
  // The `!rule.form` test keeps the hidden form of the same code out of the time-password rule.
  if (rule.code == cmd::SetClock && !rule.form && timePassword) return rule.needs | Password1;
  // This returns WriteEnable outright instead of clearing one bit, so any other need on those rows
  // is dropped too. It tests only the variant, whatever the model.
  if (rule.code == cmd::WriteFrequencyGroup && id.variant == kFrequencyWriteWithoutUnlock) return WriteEnable;
  return rule.needs;
}

// The protocol check comes before the row lookup, so under another protocol every command, known
// or not, gets no answer. The protocol changes through command 255 or the "protocol" key.
std::optional<Bytes> Transducer::handle(const CommandEntry& rule, const Request& r, const DeviceContext& ctx) {
  // Under another protocol the device no longer speaks this one.
  if (protocol_ != kThisProtocol) return std::nullopt;
  // Matching by address means an entry copied out of the table is never found and yields no
  // answer.
  for (const auto& row : commands())
    if (&row.rule == &rule) return (this->*row.handler)(r, ctx);
  return std::nullopt;
}

// Maps a state-field name from the table to a span over the member that holds it. An unknown name
// gives an empty span.
std::span<uint8_t> Transducer::field(std::string_view name) {
  // Firmware with setting records keeps its setpoints inside the settings record instead of the
  // plain setpoint block.
  if (name == "setpoints") return traits().settingRecords() ? settingRecords_.field(settings::kSettingsKey) : setpoints_;
  if (name == settings::kOutputsKey) return settingRecords_.field(name);
  if (name == "config") return config_;
  if (name == "season") return season_;
  if (name == "power_slices") return powerSlices_;
  if (name == "stop_curve_mask") return stopCurveMask_;
  if (name == "curve_settings") return curves_.settings();
  // The fix timer is a single byte, so the span points straight at it with length 1.
  if (name == "fix_timer") return {&fixTimer_, 1};
  if (name == "calibration_rates") return calibrationRates_;
  if (name == kCoefficientsKey) return coefficients_;
  if (name == "tariff_zones")
    return {reinterpret_cast<uint8_t*>(archives_.tariffZones().data()), archives_.tariffZones().size() * 2};
  return {};
}

}  // namespace morvell::sim::transducer
