/*
 * Keeps setting, output and alarm records as flat byte buffers and serves the read and write
 * commands against them. Each request picks a record by its byte 0, and the record sits at that
 * number times the record size. Writes copy request bytes in at that offset, and reads return a
 * copy of the record's bytes. The same buffers back field lookup, seeding from hex text through
 * configure, and seedEntries, which writes them back out as hex.
 */
#include "devices/settings/setting_records.h"

#include <algorithm>
#include <cctype>

namespace morvell::sim::settings {
namespace {

std::string hex(std::span<const uint8_t> bytes) { return hexText(bytes.data(), bytes.size()); }

}  // namespace

std::optional<Bytes> SettingRecords::read(const Request& r) const {
  const size_t n = r.u8(0);
  // Byte 1 selects settings or outputs. A record number out of range for that kind, or any other
  // kind byte, gives no answer.
  if (r.u8(1) == kReadSetting && n < kSettingCount) {
    const auto s = setting(n);
    return Bytes(s.begin(), s.end());
  }
  if (r.u8(1) == kReadOutput && n < outputCount()) {
    const auto o = output(n);
    return Bytes(o.begin(), o.end());
  }
  return std::nullopt;
}

void SettingRecords::writeSetting(const Request& r) {
  const size_t n = r.u8(0);
  // The params are stored as given, byte 0 (the record number) included, so each stored record
  // begins with its own number.
  if (n < kSettingCount) std::copy(r.params.begin(), r.params.end(), settings_.begin() + static_cast<std::ptrdiff_t>(n * kRecordSize));
}

void SettingRecords::writeOutput(const Request& r) {
  const size_t n = r.u8(0);
  if (n < outputCount()) std::copy(r.params.begin(), r.params.end(), outputs_.begin() + static_cast<std::ptrdiff_t>(n * kRecordSize));
}

void SettingRecords::writeAlarm(const Request& r) {
  const size_t n = r.u8(0);
  if (n < kSettingCount)
    std::copy_n(r.params.begin() + 1, kAlarmTimeSize, alarms_.begin() + static_cast<std::ptrdiff_t>(n * kAlarmTimeSize));
}

std::optional<Bytes> SettingRecords::readAlarm(const Request& r) const {
  const size_t n = r.u8(0);
  if (n >= kSettingCount) return std::nullopt;
  const auto a = alarm(n);
  return Bytes(a.begin(), a.end());
}

std::span<uint8_t> SettingRecords::field(std::string_view name) {
  if (name == kSettingsKey) return settings_;
  if (name == kOutputsKey) return outputs_;
  if (name == kAlarmsKey) return alarms_;
  return {};
}

std::optional<bool> SettingRecords::configure(std::string_view key, const std::optional<Bytes>& bytes, bool withAlarms,
                                              std::string& error) {
  // Returning nothing lets the caller try its own keys. The alarm key counts only when withAlarms
  // is set.
  if (key != kSettingsKey && key != kOutputsKey && !(withAlarms && key == kAlarmsKey)) return std::nullopt;
  const std::span<uint8_t> target = field(key);
  const size_t unit = key == kAlarmsKey ? kAlarmTimeSize : kRecordSize;
  // Missing, empty, partial-record or oversize input is refused. A shorter seed overwrites only
  // the leading records; for example, 18 setting bytes replace records 0 and 1 and leave the rest.
  if (!bytes || bytes->empty() || bytes->size() % unit != 0 || bytes->size() > target.size()) {
    error = std::string(key) + " takes whole records of " + std::to_string(unit) + " hex bytes, at most " +
            std::to_string(target.size());
    return false;
  }
  std::copy(bytes->begin(), bytes->end(), target.begin());
  return true;
}

std::vector<std::pair<std::string, std::string>> SettingRecords::seedEntries(bool withAlarms) const {
  std::vector<std::pair<std::string, std::string>> out{{std::string(kSettingsKey), hex(settings_)}};
  // Output records are listed only when the device was built with outputs.
  if (!outputs_.empty()) out.emplace_back(std::string(kOutputsKey), hex(outputs_));
  if (withAlarms) out.emplace_back(std::string(kAlarmsKey), hex(alarms_));
  return out;
}

std::optional<Bytes> SettingRecords::parseHex(std::string_view text) {
  std::string digits;
  // Spaces and commas are dropped as separators, and any other non-hex character refuses the whole
  // text.
  for (char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    else if (c != ' ' && c != ',') return std::nullopt;
  }
  if (digits.size() % 2 != 0) return std::nullopt;
  Bytes b;
  // Each pair of digits becomes one byte. For example, "01,0a" gives 0x01 then 0x0A.
  for (size_t i = 0; i < digits.size(); i += 2) b.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return b;
}

}  // namespace morvell::sim::settings
