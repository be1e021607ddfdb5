/*
 * Adapts the settings store to the profile configuration's integer settings and runs the profile
 * configuration engine: device selection, settings load and save, read and write through the
 * configuration object, and the start and stop commands. The configuration object's results become
 * engine outcomes that carry the window's error texts. Device calls use the channel and address
 * last given to SetDevice; until then they are the no-channel value and address 0.
 */
#include "config/profileconfigengine.h"

#include "config/profileconfigtexts.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"

namespace morvell {

// A stored -1, for example, reads back as 4294967295 because the 32-bit value is widened through
// uint32_t.
int64_t TStoreSettings::ReadInteger(const std::string& name, int64_t fallback) const {
  // Stored as a 32-bit integer: the type mask reads back unsigned.
  return static_cast<uint32_t>(settings::ReadInt(QString::fromStdString(name), static_cast<int32_t>(fallback)));
}

void TStoreSettings::WriteInteger(const std::string& name, int64_t value) {
  // Only the low 32 bits of the value are stored.
  settings::WriteInt(QString::fromStdString(name), static_cast<int32_t>(value));
}

void TProfileConfigEngine::SetDevice(io_handle_t channel, int address, const TSensorType& identity) {
  channel_ = channel;
  address_ = address;
  config_.SetIdentity(identity);
}

void TProfileConfigEngine::LoadFromSettings() { config_.LoadFromSettings(settings_); }
void TProfileConfigEngine::SaveToSettings() { config_.SaveToSettings(settings_); }

void TProfileConfigEngine::Clear() {
  config_.Clear();
  SaveToSettings();
}

TEngineOutcome TProfileConfigEngine::Write(uint32_t password) {
  // Every result other than written and the two read-back failures, unknown ones included, maps to
  // the write-failure text.
  switch (config_.WriteToDevice(channel_, address_, password)) {
    case TProfilesConfig::kWritten: return {};
    case TProfilesConfig::kReadBackFailed: return TEngineOutcome::Failure(QString::fromUtf8(profileconfigtexts::kReadFailed));
    case TProfilesConfig::kReadBackDiffers: return TEngineOutcome::Failure(QString::fromUtf8(profileconfigtexts::kDiffers));
    default: return TEngineOutcome::Failure(QString::fromUtf8(profileconfigtexts::kWriteFailed));
  }
}

TEngineOutcome TProfileConfigEngine::Read() {
  // Only a zero result from the read counts as success.
  if (config_.ReadFromDevice(channel_, address_) == 0) return {};
  return TEngineOutcome::Failure(QString::fromUtf8(profileconfigtexts::kReadFailed));
}

bool TProfileConfigEngine::Broadcast() const { return settings::CircularStartStopProfile.Read() != 0; }
void TProfileConfigEngine::SetBroadcast(bool on) { settings::CircularStartStopProfile.Write(on ? 1 : 0); }
// The broadcast setting is read from the store on each call, so a change takes effect on the next
// start or stop.
int TProfileConfigEngine::StartStopAddress() const { return Broadcast() ? kBroadcastAddress : address_; }

TEngineOutcome TProfileConfigEngine::Send(int command, const char* failure) {
  const uint8_t parameters[kParameterBlockSize] = {};
  // The parameter block is all zeros; only a library result of 1 counts as sent.
  if (ipcCmdRun(channel_, StartStopAddress(), command, parameters, nullptr, 0, 0, 0) == 1) return {};
  return TEngineOutcome::Failure(QString::fromUtf8(failure));
}

TEngineOutcome TProfileConfigEngine::Start() { return Send(kCommandProfilesStart, profileconfigtexts::kStartFailed); }
TEngineOutcome TProfileConfigEngine::Stop() { return Send(kCommandProfilesStop, profileconfigtexts::kStopFailed); }

}  // namespace morvell
