// The setpoint and telecontrol editor's device work: the sixteen setting
// records, the telecontrol output records and, on the discrete module, the
// alarm-clock times; read, and written with the setpoint password, read back
// and compared. Each read and each write holds the channel throughout, so
// no other command (a network client's) comes between its requests.
#pragma once

#include "core/enginecontext.h"
#include "io4710.h"
#include "settingrecords.h"

#include <QString>

#include <array>
#include <vector>

namespace morvell {

struct TSettingSet {
  std::array<settings::TSetting, settings::kSettingCount> settings{};
  std::vector<settings::TTU> outputs;
  std::array<settings::TModbusTimeBytes, settings::kSettingCount> alarms{};
  bool operator==(const TSettingSet&) const = default;
};

// The steps a read or write can fail at; each gives its own box (caption "Ошибка").
enum class TSettingTCStep { Read, ReadAlarms, Write, ReadBack, WriteAlarms, ReadBackAlarms, Compare, Stopped };

class TSettingTCEngine {
 public:
  // The device the next Read and Write talk to; resets the records.
  void SetDevice(io_handle_t channel, int address, const TSensorType& identity);
  settings::TSettingDevice Device() const { return device_; }
  int OutputCount() const { return static_cast<int>(records_.outputs.size()); }
  bool HasAlarms() const { return device_ == settings::TSettingDevice::Module; }

  // Empty records for 16 settings and the device's outputs.
  void Reset();
  TSettingSet& Records() { return records_; }
  const TSettingSet& Records() const { return records_; }

  // Reads every record (and alarm time); the records change only when all
  // were read.
  TEngineOutcome Read(const TEngineContext& steps);
  // Numbers the records, writes them (types in their wire form), waits,
  // reads them back and compares; the alarm times likewise on the module.
  // The records keep what was edited whatever the outcome.
  TEngineOutcome Write(uint32_t password, const TEngineContext& steps);

 private:
  bool ReadRecords(TSettingSet& into);
  bool ReadAlarms(TSettingSet& into);
  TEngineOutcome ReadHeld(const TEngineContext& steps);
  TEngineOutcome WriteHeld(uint32_t password, const TEngineContext& steps);
  TEngineOutcome Fail(TSettingTCStep step) const;

  io_handle_t channel_ = -1;
  int address_ = -1;
  settings::TSettingDevice device_ = settings::TSettingDevice::Transducer;
  int outputCount_ = 0;
  TSettingSet records_;
};

}  // namespace morvell
