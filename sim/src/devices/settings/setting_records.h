#pragma once
// The freely typed setpoints of the newer transducers and the RK3743: sixteen
// 9-byte setting records, one 9-byte logic record per telecontrol output and,
// on the RK3743, a 7-byte alarm-clock time per setting. Written whole (byte 0
// of a record names it), read one record at a time; the records are kept as
// the device received them, the type byte in its wire form.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "line/bytes.h"
#include "line/request.h"

namespace morvell::sim::settings {

inline constexpr size_t kSettingCount = 16;
inline constexpr size_t kRecordSize = 9;
inline constexpr size_t kAlarmTimeSize = 7;
inline constexpr uint8_t kReadSetting = 0, kReadOutput = 1;  // command 28, byte 1

// Seed keys and state field names.
inline constexpr std::string_view kSettingsKey = "settings";
inline constexpr std::string_view kOutputsKey = "telecontrol_records";
inline constexpr std::string_view kAlarmsKey = "alarm_times";

class SettingRecords {
 public:
  explicit SettingRecords(size_t outputs) : outputs_(outputs * kRecordSize, 0) {}

  size_t outputCount() const { return outputs_.size() / kRecordSize; }

  // Read one record (command 28): byte 0 its number, byte 1 setting (0) or
  // output (1). Nothing for a number or kind the device does not have.
  std::optional<Bytes> read(const Request& r) const;
  // Whole-record writes: a setting (command 18), an output (command 46); a
  // number the device does not have changes nothing.
  void writeSetting(const Request& r);
  void writeOutput(const Request& r);
  // Alarm-clock times (RK3743): write (byte 0 number, bytes 1..7 the time)
  // and read (the 7 bytes of the setting numbered in byte 0).
  void writeAlarm(const Request& r);
  std::optional<Bytes> readAlarm(const Request& r) const;

  // The stored bytes by field name (kSettingsKey, kOutputsKey, kAlarmsKey), for
  // the write filter and tests; empty for another name.
  std::span<uint8_t> field(std::string_view name);
  std::span<const uint8_t> setting(size_t n) const { return {settings_.data() + n * kRecordSize, kRecordSize}; }
  std::span<const uint8_t> output(size_t n) const { return {outputs_.data() + n * kRecordSize, kRecordSize}; }
  std::span<const uint8_t> alarm(size_t n) const { return {alarms_.data() + n * kAlarmTimeSize, kAlarmTimeSize}; }

  // Seed keys: nothing when `key` is not one of them, else whether the hex
  // bytes fit (whole records from the first; `withAlarms` false refuses the
  // alarm key).
  std::optional<bool> configure(std::string_view key, const std::optional<Bytes>& bytes, bool withAlarms,
                                std::string& error);
  std::vector<std::pair<std::string, std::string>> seedEntries(bool withAlarms) const;
  // Hex byte text ("01 02 0A", "01,02,0a" or "01020A"); nothing when it is not.
  static std::optional<Bytes> parseHex(std::string_view text);

 private:
  std::array<uint8_t, kSettingCount * kRecordSize> settings_{};
  Bytes outputs_;
  std::array<uint8_t, kSettingCount * kAlarmTimeSize> alarms_{};
};

}  // namespace morvell::sim::settings
