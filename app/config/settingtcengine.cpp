/*
 * Reads and writes the setting and telecontrol output records through the library's command calls.
 * Each whole read or write runs inside ipcRunHeld, so the channel stays held throughout. SetDevice
 * must come first: it fixes the channel, address, device kind and output count, and Reset sizes
 * the outputs. Read fills a copy and commits it only when every record, and on the module every
 * alarm time, came in. Write numbers and sends the settings in wire form, then the outputs,
 * pausing between records. It then reads everything back into a copy, writes and reads back the
 * module's alarm times, and compares the two whole sets.
 */
#include "config/settingtcengine.h"

#include "config/settingtctexts.h"
#include "core/utf8text.h"

#include <functional>

namespace morvell {
namespace {

using namespace settings;

// Command codes and pauses as the calls below pass them. A reply to an alarm read fills
// kAlarmAnswer (10) bytes, of which only the first 7 are the time.
constexpr int kReadRecord = 28, kWriteAlarm = 130, kReadAlarm = 133;
constexpr uint8_t kSettingKind = 0, kOutputKind = 1;
constexpr int32_t kPasswordWrite = 0x05;  // write enable, then the setpoint password
constexpr int kRecordPause = 30, kReadBackPause = 200;
constexpr int kAlarmAnswer = 10;

// Runs `steps` with the channel held.
int32_t Held(io_handle_t channel, const std::function<bool()>& steps) {
  // The lambda captures nothing, so it converts to the plain function pointer ipcRunHeld takes.
  // The user pointer carries `steps`, and the lambda returns 1 when they succeed and 0 otherwise.
  auto call = [](void* user, io_handle_t) -> int32_t { return (*static_cast<const std::function<bool()>*>(user))() ? 1 : 0; };
  return ipcRunHeld(channel, call, const_cast<std::function<bool()>*>(&steps));
}

}  // namespace

// The output count comes from the identity's telecontrol count; Reset below sizes the output
// records from it.
void TSettingTCEngine::SetDevice(io_handle_t channel, int address, const TSensorType& identity) {
  channel_ = channel;
  address_ = address;
  device_ = SettingDeviceOf(identity);
  outputCount_ = identity.telecontrolCount;
  Reset();
}

// Reads and writes take the output count from this vector, so only SetDevice and Reset change it.
void TSettingTCEngine::Reset() {
  records_ = TSettingSet{};
  records_.outputs.assign(static_cast<size_t>(outputCount_), TTU{});
}

// Every step but Stopped gets an error box. Stopped, returned when a pause ends the work, fails
// without one.
TEngineOutcome TSettingTCEngine::Fail(TSettingTCStep step) const {
  const char* text = nullptr;
  switch (step) {
    case TSettingTCStep::Read: text = settingtctexts::kNotRead; break;
    case TSettingTCStep::ReadAlarms: text = settingtctexts::kAlarmsNotRead; break;
    case TSettingTCStep::Write: text = settingtctexts::kNotWritten; break;
    case TSettingTCStep::ReadBack: text = settingtctexts::kNotReadBack; break;
    case TSettingTCStep::WriteAlarms: text = settingtctexts::kAlarmsNotWritten; break;
    case TSettingTCStep::ReadBackAlarms: text = settingtctexts::kAlarmsNotReadBack; break;
    case TSettingTCStep::Compare: text = settingtctexts::kMismatch; break;
    case TSettingTCStep::Stopped: break;
  }
  TEngineOutcome o;
  o.Fail();
  if (text) o.ErrorBox(Utf8(settingtctexts::kErrorCaption), Utf8(text));
  return o;
}

bool TSettingTCEngine::ReadRecords(TSettingSet& into) {
  // The parameters carry the record number and kind (0 setting, 1 output), with the remaining
  // bytes zero. Only a return of 1 counts as success.
  auto read = [this](int number, uint8_t kind, uint8_t* out) {
    uint8_t params[kRecordSize] = {static_cast<uint8_t>(number), kind};
    return ipcCmdRun(channel_, address_, kReadRecord, params, out, kRecordSize, 0, 0) == 1;
  };
  for (int n = 0; n < kSettingCount; ++n) {
    TSetting wire{};
    if (!read(n, kSettingKind, wire.data())) return false;
    // Settings are stored in the editor's form. Output records are kept as read, just as WriteHeld
    // sends them unconverted.
    into.settings[n] = FromWire(device_, wire);
  }
  // Sized to the device's output count, whatever `into` held before.
  into.outputs.assign(records_.outputs.size(), TTU{});
  for (size_t n = 0; n < into.outputs.size(); ++n)
    if (!read(static_cast<int>(n), kOutputKind, into.outputs[n].data())) return false;
  return true;
}

bool TSettingTCEngine::ReadAlarms(TSettingSet& into) {
  for (int n = 0; n < kSettingCount; ++n) {
    uint8_t params[kRecordSize] = {static_cast<uint8_t>(n), 0};
    uint8_t answer[kAlarmAnswer] = {};
    if (ipcCmdRun(channel_, address_, kReadAlarm, params, answer, kAlarmAnswer, 0, 0) != 1) return false;
    // Only the first 7 of the 10 answer bytes are the packed time.
    std::copy_n(answer, kAlarmTimeSize, into.alarms[n].begin());
  }
  return true;
}

TEngineOutcome TSettingTCEngine::ReadHeld(const TEngineContext&) {
  // Work on a copy: if anything fails, records_ stays as it was.
  TSettingSet read = records_;
  if (!ReadRecords(read)) return Fail(TSettingTCStep::Read);
  if (HasAlarms() && !ReadAlarms(read)) return Fail(TSettingTCStep::ReadAlarms);
  records_ = read;
  return {};
}

TEngineOutcome TSettingTCEngine::Read(const TEngineContext& steps) {
  TEngineOutcome outcome = Fail(TSettingTCStep::Read);  // when the channel could not be held
  // The lambda's result tells ipcRunHeld whether the held work succeeded. The outcome itself
  // reaches the caller through the capture.
  Held(channel_, [&] {
    outcome = ReadHeld(steps);
    return outcome.ok;
  });
  return outcome;
}

TEngineOutcome TSettingTCEngine::WriteHeld(uint32_t password, const TEngineContext& steps) {
  for (int n = 0; n < kSettingCount; ++n) {
    // The number is written into records_ itself, so the compare later sees the same byte 0 the
    // device returns.
    records_.settings[n][0] = static_cast<uint8_t>(n);
    const TSetting wire = ToWire(device_, records_.settings[n]);
    if (ipcSetSetting(channel_, address_, password, wire.data()) != 1) return Fail(TSettingTCStep::Write);
    if (!steps.Pause(kRecordPause)) return Fail(TSettingTCStep::Stopped);
  }
  for (size_t n = 0; n < records_.outputs.size(); ++n) {
    records_.outputs[n][0] = static_cast<uint8_t>(n);
    if (ipcWriteTU(channel_, address_, password, records_.outputs[n].data()) != 1) return Fail(TSettingTCStep::Write);
    if (!steps.Pause(kRecordPause)) return Fail(TSettingTCStep::Stopped);
  }
  if (!steps.Pause(kReadBackPause)) return Fail(TSettingTCStep::Stopped);
  // The copy starts from records_, so without alarms its alarm times already match and only the
  // records read back can differ.
  TSettingSet back = records_;
  if (!ReadRecords(back)) return Fail(TSettingTCStep::ReadBack);
  if (HasAlarms()) {
    for (int n = 0; n < kSettingCount; ++n) {
      // The record number, then the 7 alarm bytes, using 8 of the 9 parameter bytes. The write
      // goes with the password pair.
      uint8_t params[kRecordSize] = {static_cast<uint8_t>(n)};
      std::copy(records_.alarms[n].begin(), records_.alarms[n].end(), params + 1);
      if (ipcCmdRun(channel_, address_, kWriteAlarm, params, nullptr, 0, kPasswordWrite, password) != 1)
        return Fail(TSettingTCStep::WriteAlarms);
      if (!steps.Pause(kRecordPause)) return Fail(TSettingTCStep::Stopped);
    }
    if (!steps.Pause(kReadBackPause)) return Fail(TSettingTCStep::Stopped);
    if (!ReadAlarms(back)) return Fail(TSettingTCStep::ReadBackAlarms);
  }
  // Compares settings in editor form, then outputs and alarm times; any difference fails the whole
  // write.
  if (!(back == records_)) return Fail(TSettingTCStep::Compare);
  return {};
}

TEngineOutcome TSettingTCEngine::Write(uint32_t password, const TEngineContext& steps) {
  // Preset for the case where the channel is never held and the body does not run.
  TEngineOutcome outcome = Fail(TSettingTCStep::Write);
  Held(channel_, [&] {
    outcome = WriteHeld(password, steps);
    return outcome.ok;
  });
  return outcome;
}

}  // namespace morvell
