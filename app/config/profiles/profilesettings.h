// Where the profile configuration remembers its values between sessions.
// The program hands its settings store in through this interface; tests and
// the command-line program use a map.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace morvell {

// Setting names (section "KV\Morvell", integers, default 0).
inline constexpr const char* kSettingProfilesTypeMask = "ProfilesTypeMask";
inline constexpr const char* kSettingProfilesIntervalType = "ProfilesIntervalType";
inline constexpr const char* kSettingProfilesRecordInterval = "ProfilesRecordInterval";
inline constexpr const char* kSettingProfilesStopSetting = "ProfilesStopSetting";
inline constexpr const char* kSettingRecordAfterStop = "RecordAfterStop";
inline constexpr const char* kSettingCircularStartStopProfile = "CircularStartStopProfile";

class TIntegerSettings {
 public:
  virtual ~TIntegerSettings() = default;
  virtual int64_t ReadInteger(const std::string& name, int64_t fallback) const = 0;
  virtual void WriteInteger(const std::string& name, int64_t value) = 0;
};

// Settings kept in memory.
class TMemorySettings : public TIntegerSettings {
 public:
  int64_t ReadInteger(const std::string& name, int64_t fallback) const override {
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
  }
  void WriteInteger(const std::string& name, int64_t value) override { values_[name] = value; }

 private:
  std::map<std::string, int64_t> values_;
};

}  // namespace morvell
