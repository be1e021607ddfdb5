#pragma once
// The three-phase measuring transducer (model codes 0x4710 and 0x0517):
// identity, address, line speed, data read with every mask bit, fixation,
// clock, setpoints, configuration and season, archives and tariff zones,
// the coefficient block and the test stand it reads through it, with the
// pre-commands each write needs.
#include <memory>
#include <span>

#include "devices/settings/setting_records.h"
#include "devices/transducer/archives.h"
#include "devices/transducer/coefficient_truth.h"
#include "devices/transducer/coefficients.h"
#include "devices/transducer/data_blocks.h"
#include "devices/transducer/device_clock.h"
#include "devices/transducer/fault_curve.h"
#include "devices/transducer/profile_config.h"
#include "devices/transducer/measurements.h"
#include "devices/transducer/stand_readings.h"
#include "devices/transducer/transducer_model.h"
#include "line/device.h"
#include "stand/stand.h"

namespace morvell::sim::transducer {

// Command codes this model knows.
namespace cmd {
inline constexpr uint8_t SetAddress = 2, ReadAddress = 3, SetPassword = 4, SetTelecontrol = 5, ReadData = 7,
                         Identify = 8, WriteSetpoints = 18, ResetEnergy = 19, ResetPulses = 20, SetLineSpeed = 21, FixData = 22, SetClock = 23,
                         ReadClock = 24, SetSeason = 25, ReadSeason = 26, SetPowerSlices = 32, ReadPowerSlices = 33,
                         SetTariffZone = 27, ReadTariffZones = 28, ClearArchive = 29, ArchiveInfo = 30,
                         ReadArchive = 31, ReadCurve = 35, RestoreCurve = 36, ReadSensorState = 37, SetFixTimer = 38, SetStopCurveMask = 39,
                         ReadStopCurveMask = 40, WriteArchiveRecord = 42, WriteConfig = 43, ReadConfig = 44;
}

// Line speed codes of command 21; 0 for a rate the firmware does not know.
uint32_t baudFromSpeedCode(uint8_t code);

class Transducer : public Device {
 public:
  Transducer();

  std::string_view kind() const override { return "transducer"; }
  bool configure(std::string_view key, std::string_view value, std::string& error) override;

  const Identity& identity() const { return identity_; }
  void setIdentity(const Identity& id);
  ModelTraits traits() const { return ModelTraits(identity_); }
  Measurements& measurements() { return measurements_; }
  StatusRegisters& status() { return status_; }
  const FixedData& fixed() const { return fixed_; }
  DeviceClock& clock() { return clock_; }
  Bytes& setpoints() { return setpoints_; }
  // The setting and telecontrol records of the firmware that keeps freely
  // typed setpoints (ModelTraits::settingRecords).
  settings::SettingRecords& settingRecords() { return settingRecords_; }
  const std::array<uint8_t, 9>& config() const { return config_; }
  ArchiveStore& archives() { return archives_; }
  const std::array<uint8_t, 6>& season() const { return season_; }
  const std::array<uint8_t, 3>& powerSlices() const { return powerSlices_; }
  const std::array<uint8_t, 2>& stopCurveMask() const { return stopCurveMask_; }
  FaultCurves& curves() { return curves_; }
  const ProfileConfig& profileConfig() const { return profiles_; }
  // When telecontrol output i (0..3) goes off again; nothing while it is off
  // or on without a hold time (set by the seed).
  std::optional<DeviceClock::Clock::time_point> outputHeldUntil(size_t i) const { return holdUntil_.at(i); }
  // Byte 1 of the last accepted command 21.
  uint8_t speedFlag() const { return speedFlag_; }
  // The stand the device reads with `stand = on` or `reference = on`.
  void setStand(std::shared_ptr<const Stand> stand) { stand_ = std::move(stand); }
  const CoefficientBlock& coefficients() const { return coefficients_; }
  const CoefficientTruth& truth() const { return truth_; }
  // What the device reads on the stand; nothing when it does not stand on it.
  std::optional<StandReadings> standReadings() const;

  // The state command 7 reads, as of `host` time.
  DataSnapshot snapshot(std::chrono::system_clock::time_point host, Measurements::Clock::time_point t);

  // The command table of this kind, one row per code and form.
  static std::span<const CommandRow<Transducer>> commands();

  std::span<uint8_t> field(std::string_view name) override;
  std::vector<std::pair<std::string, std::string>> seedEntries() const override;
  std::vector<std::string> show() const override;

 protected:
  const CommandEntry* command(const Request& r, const FirmwareConstants& fw) const override;
  std::vector<const CommandEntry*> ownRows() const override;
  // Variant 0x17 from version 30 sets its clock only behind the time password (command 6 kind 1).
  uint8_t needs(const CommandEntry& rule, const Request& r, const FirmwareConstants& fw) const override;
  std::optional<Bytes> handle(const CommandEntry& rule, const Request& r, const DeviceContext& ctx) override;
  std::string details() const override;

 private:
  // Handlers of the command table.
  std::optional<Bytes> identify(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readAddress(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> setAddressCommand(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> setPasswordCommand(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> setTelecontrol(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readData(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readPreciseData(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> writeSetpointPart(const Request& r, const DeviceContext& ctx);
  // Command 28: a setting or telecontrol record on firmware that keeps them,
  // the monthly tariff zones on the others.
  std::optional<Bytes> readRecordOrZones(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> writeTelecontrolRecord(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> resetCounters(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> setLineSpeed(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> fixDataCommand(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> setClock(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> insideData(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readClock(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> clearPasswords(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> setSeason(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readSeason(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> setPowerSlices(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readPowerSlices(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readCurveSettings(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> writeCurveSettings(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readCurve(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> restoreCurve(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readSensorState(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> setFixTimer(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> setStopCurveMask(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readStopCurveMask(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> writeConfig(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readConfig(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> writeIdentityShort(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> writeIdentityLong(const Request& r, const DeviceContext& ctx);
  // Command 41: a calibrator selected (below version 10), the rate bytes written and read (calibration.cpp).
  std::optional<Bytes> selectCalibrator(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> writeCalibrationRates(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> readCalibrationRates(const Request& r, const DeviceContext& ctx);
  // Command 255: the protocol the device speaks (2 this one; 3 leaves it silent).
  std::optional<Bytes> setProtocol(const Request& r, const DeviceContext& ctx);
  // The clock runs at the selected calibrator's rate error.
  void selectCalibratorRate() { clock_.setRatePpm(calibratorPpm_[calibrator_]); }
  // Commands 10-13 and 14-17: the coefficient block read and written (coefficient_commands.cpp).
  std::optional<Bytes> readCoefficients(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> writeCoefficients(const Request& r, const DeviceContext& ctx);
  // Known writes this model takes without simulating their effect.
  std::optional<Bytes> takeWithoutEffect(const Request& r, const DeviceContext& ctx);
  std::optional<Bytes> archiveRequest(const Request& r, const DeviceContext& ctx);
  // Commands 48-51: the profile journal's configuration, start and stop (profile_commands.cpp).
  std::optional<Bytes> profileRequest(const Request& r, const DeviceContext& ctx);
  // The profile journal remade empty for the configuration's record size, when that changes.
  void fitProfileJournal();

  void fixData(uint32_t time, const DeviceContext& ctx);
  void corruptRecord(Bytes& records, const Request& r, uint8_t recordSize);
  // Outputs whose hold time is over go off.
  void expireOutputs(DeviceClock::Clock::time_point host);
  // Nothing when `key` is no archive key; else whether the value was taken.
  std::optional<bool> configureArchive(std::string_view key, std::string_view value, std::string& error);
  // The journal layouts of the variant and tariff count (archive_layouts.cpp).
  void fitArchives();

  Identity identity_;
  Measurements measurements_;
  StatusRegisters status_;
  FixedData fixed_;
  DeviceClock clock_;
  ArchiveStore archives_{clock_.timeAt(DeviceClock::Clock::now())};
  Bytes setpoints_;
  settings::SettingRecords settingRecords_{4};
  std::array<uint8_t, 9> config_{};
  uint32_t programCrc_ = 0;    // command 3, answer bytes 2-5
  uint32_t metrologyCrc_ = 0;  // command 3, answer bytes 6-9
  std::array<uint8_t, 6> season_{3, 5, 2, 10, 5, 3};
  std::array<uint8_t, 3> powerSlices_{1, 30, 0};    // kind 1..3, 16-bit value
  std::array<uint8_t, 5> sensorState_{};            // command 37: state word, then curve parameters
  uint8_t fixTimer_ = 0;                            // command 38; 0 = stopped
  std::array<uint8_t, 2> stopCurveMask_{};
  FaultCurves curves_;                              // commands 34 and 35
  ProfileConfig profiles_;
  uint8_t speedFlag_ = 0;
  static constexpr uint8_t kThisProtocol = 2;
  uint8_t protocol_ = kThisProtocol;
  // The clock's rate error (ppm) with each of the eight calibrators, the one selected, the rate bytes.
  std::array<double, 8> calibratorPpm_{};
  uint8_t calibrator_ = 0;
  std::array<uint8_t, 2> calibrationRates_{};
  std::array<std::optional<DeviceClock::Clock::time_point>, 4> holdUntil_{};
  CoefficientBlock coefficients_{};
  CoefficientTruth truth_;
  std::shared_ptr<const Stand> stand_;
  bool onStand_ = false;    // reads the stand through the coefficients
  bool reference_ = false;  // reads the stand exactly
};

}  // namespace morvell::sim::transducer
