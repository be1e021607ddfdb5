// The profile configuration window's engine: the configuration kept in the
// settings, read from the device (command 49), written and read back
// (command 48 twice, then 49, compared), and the start and stop of the
// recording (commands 50 and 51, to the broadcast address when the setting
// "CircularStartStopProfile" says so). Every failure is one error.
#pragma once

#include <QString>

#include <cstdint>

#include "core/enginecontext.h"
#include "io4710.h"
#include "profilesconfig.h"

namespace morvell {

// The program's settings store as the profile configuration reads and writes it.
class TStoreSettings : public TIntegerSettings {
 public:
  int64_t ReadInteger(const std::string& name, int64_t fallback) const override;
  void WriteInteger(const std::string& name, int64_t value) override;
};

class TProfileConfigEngine {
 public:
  static constexpr int kBroadcastAddress = 0xFF;

  void SetDevice(io_handle_t channel, int address, const TSensorType& identity);

  const TProfileValues& Values() const { return config_.Values(); }
  void SetValues(const TProfileValues& values) { config_.SetValues(values); }
  // The values remembered in the settings.
  void LoadFromSettings();
  void SaveToSettings();
  // Every value 0, stored; the device is not touched.
  void Clear();

  // Succeeds when written and read back equal; else "Ошибка записи" (a write
  // failed, or a value that cannot travel unchanged: nothing sent), "Ошибка
  // чтения" (the read-back) or "Нет совпадения прочитаного и записаного".
  TEngineOutcome Write(uint32_t password);
  // Succeeds when the values were read (they replace the window's); else "Ошибка чтения".
  TEngineOutcome Read();
  // Commands 50 / 51 with no pre-command and no answer; succeed when sent.
  TEngineOutcome Start();
  TEngineOutcome Stop();

  bool Broadcast() const;
  void SetBroadcast(bool on);
  // The address start and stop go to.
  int StartStopAddress() const;

 private:
  TEngineOutcome Send(int command, const char* failure);

  io_handle_t channel_ = IO4710_NO_CHANNEL;
  int address_ = 0;
  TProfilesConfig config_;
  TStoreSettings settings_;
};

}  // namespace morvell
