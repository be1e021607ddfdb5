/*
 * Runs the production steps of a module. CheckType finds the single present module by a broadcast
 * address read and checks its type. Produce then sets its address, writes its type block with the
 * unlock word and reads it back, and writes the type's default configuration. Each Produce step
 * runs only if the one before succeeded, and the outcome of each step lights one lamp. Search
 * finds the line speed (serial channels only) and the first answering address. CorrectClock sends
 * the clock correction command to the module CheckType found. Each pause also checks whether a
 * stop was asked.
 */
#include "modules/production/buildrkengine.h"

#include "buildrktexts.h"
#include "core/fixedpause.h"
#include "core/messages.h"
#include "core/utf8text.h"

#include <algorithm>
#include <vector>

namespace morvell {
namespace {

namespace texts = buildrk::texts;
using buildrk::TSequence;

// Used as the target address of the broadcast read in CheckType and of the address change in
// SetAddress.
constexpr int kBroadcast = 0xFF;
constexpr int kOutputsPause = 200;  // after each RK3741 write
constexpr int kTemperaturePause = 200, kInitPause = 300, kAnalogInputPause = 200;
constexpr int kRk3758InitMode = 1;
constexpr int kRk3758NeedsNoInit = 2;

// Waits the fixed time, then uses steps.Pause(0) only to learn whether to go on; false ends the
// calling sequence.
bool Pause(const TEngineContext& steps, int ms) {
  FixedPause(ms);
  return steps.Pause(0);
}

// Write and read of one default block, by type.
bool WriteBlock(int type, int32_t ch, int a, const std::vector<uint8_t>& b) {
  // 0x3742 and 0x3743 share the contact noise write. For 0x3760 the first two bytes are the count
  // and the direction, so its block needs at least two bytes. Any other type gives false.
  switch (type) {
    case 0x3742:
    case 0x3743: return rk3742SetContactNoise(ch, a, b.data()) == 1;
    case 0x3747: return rkSetConfig3747(ch, a, b.data()) == 1;
    case 0x3751: return rkSetConfig3751(ch, a, b.data()) == 1;
    case 0x3760: return rkSetCountPosition(ch, a, b[0], b[1]) == 1;
    default: return false;
  }
}

bool ReadBlock(int type, int32_t ch, int a, std::vector<uint8_t>& out) {
  switch (type) {
    case 0x3742:
    // Each buffer is sized to the type's block size before the library writes into it.
    case 0x3743: out.assign(IO_RK3742_NOISE_SIZE, 0); return rk3742GetContactNoise(ch, a, out.data()) == 1;
    case 0x3747: out.assign(IO_RK3747_CONFIG_SIZE, 0); return rkGetConfig3747(ch, a, out.data()) == 1;
    case 0x3751: out.assign(IO_RK3751_CONFIG_SIZE, 0); return rkGetConfig3751(ch, a, out.data()) == 1;
    case 0x3760: {
      uint8_t count = 0, direction = 0;
      out.assign(2, 0);
      if (rkGetCountPosition(ch, a, &count, &direction) != 1) return false;
      out = {count, direction};
      return true;
    }
    default: return false;
  }
}

// The type shown in the wrong-model message: the module's own type when a module answered,
// otherwise the kind code itself.
int FoundType(int32_t kind, const TDeviceType& identity) {
  return kind == IO_MODEL_MODULE ? identity.module.type : kind;
}

}  // namespace

// Reads the factory unlock constant through the library's configuration call; the value goes into
// the type-write and clock-correction blocks.
uint32_t TBuildRkEngine::UnlockWord() {
  TFirmwareConst c{IO_FW_FACTORY_UNLOCK, 0};
  xSetDLLConfig(IO_CFG_GET_FIRMWARE, &c);
  return c.value;
}

TEngineOutcome TBuildRkEngine::CheckType(int type, std::optional<TBuildRkFound>& found,
                                         const TEngineContext& steps) const {
  TEngineOutcome outcome;
  // Cleared first, so a failed check leaves no result from an earlier call.
  found.reset();
  steps.Show(Utf8(texts::kCheckingType));
  const auto end = [&steps](TEngineOutcome& o) -> TEngineOutcome& {
    steps.Hide();
    return o;
  };
  if (!Pause(steps, kStepPause)) return end(outcome.Fail());
  uint16_t present = 0;
  // The broadcast read gives the address of the module on the line; that address is then used for
  // the identity read.
  if (ipcGetAddress(channel_, kBroadcast, &present) != 1) return end(outcome.Fail().Error(Utf8(texts::kNoBroadcastAnswer)));
  TDeviceType identity{};
  const int32_t kind = kvGetType(channel_, present, &identity);
  if (kind == IO_MODEL_NONE) return end(outcome.Fail().Error(TextNoAnswer(present)));
  // A device that is not a module, or a module of another type, is reported with both the found
  // type and the expected type.
  if (kind != IO_MODEL_MODULE || identity.module.type != type)
    return end(outcome.Fail().Error(TextWrongModel(present, FoundType(kind, identity), type)));
  found = TBuildRkFound{present, identity.module};
  return end(outcome);
}

TEngineOutcome TBuildRkEngine::Produce(int type, int newAddress, long long hardware, long long serial, int software,
                                       TBuildRkLamps& lamps, const TEngineContext& steps) const {
  TEngineOutcome outcome;
  // All three lamps start failed. Because of the && chain, a failed step skips the steps after it:
  // if the address is set but the type write fails, the lamps end as {on, failed, failed} and
  // Configure is never called.
  const int on = 5, failed = 6;
  lamps = {failed, failed, failed};
  const bool address = SetAddress(newAddress, steps, outcome);
  lamps.address = address ? on : failed;
  const bool typed = address && WriteType(newAddress, hardware, serial, steps, outcome);
  lamps.type = typed ? on : failed;
  const bool configured = typed && Configure(type, newAddress, software, steps, outcome);
  lamps.config = configured ? on : failed;
  // The steps only add messages, so the outcome is marked failed here when any step fell short.
  if (!configured) outcome.Fail();
  return outcome;
}

bool TBuildRkEngine::SetAddress(int newAddress, const TEngineContext& steps, TEngineOutcome& outcome) const {
  steps.Show(Utf8(texts::kSettingAddress));
  bool ok = Pause(steps, kStepPause);
  // The change is sent to the broadcast address; WriteType and Configure then reach the module at
  // newAddress.
  if (ok && ipcChangeAddress(channel_, kBroadcast, newAddress) != 1) {
    outcome.Error(TextAddressNotSet());
    ok = false;
  }
  steps.Hide();
  return ok;
}

bool TBuildRkEngine::WriteType(int address, long long hardware, long long serial, const TEngineContext& steps,
                               TEngineOutcome& outcome) const {
  steps.Show(Utf8(texts::kWritingType));
  const auto end = [&steps](bool ok) {
    steps.Hide();
    return ok;
  };
  if (!Pause(steps, kStepPause)) return end(false);
  const auto block = buildrk::TypeWriteBlock(hardware, serial, UnlockWord());
  // If no type block could be built, the same message is given as when the command fails.
  if (!block || ipcCmdRun(channel_, address, IO_RKCMD_WRITE_TYPE, block->data(), nullptr, 0, IO_PRE_WRITE_ENABLE, 0) != 1) {
    outcome.Error(Utf8(texts::kTypeNotWritten));
    return end(false);
  }
  if (!Pause(steps, kStepPause)) return end(false);
  TDeviceType identity{};
  // After the write, the identity is read again at the new address to check what was stored.
  if (kvGetType(channel_, address, &identity) == IO_MODEL_NONE) {
    outcome.Error(TextNoAnswer(address));
    return end(false);
  }
  // Read back: the serial number and the hardware version written.
  if (identity.module.serial != static_cast<uint32_t>(serial) || identity.module.hardwareVersion != hardware) {
    outcome.Error(Utf8(texts::kTypeNotWritten));
    return end(false);
  }
  return end(true);
}

bool TBuildRkEngine::Configure(int type, int address, int software, const TEngineContext& steps,
                               TEngineOutcome& outcome) const {
  const auto item = std::find_if(buildrk::Items().begin(), buildrk::Items().end(),
                                 [type](const buildrk::TItem& i) { return i.type == type; });
  // A type with no row in Items ends the step without a message and without showing the progress
  // text.
  if (item == buildrk::Items().end()) return false;
  steps.Show(Utf8(texts::kConfiguring));
  bool ok = false;
  switch (item->sequence) {
    case TSequence::Outputs:
      // The Outputs and block sequences dereference DefaultConfig directly, so the type must have
      // a default row.
      ok = WriteOutputs(*buildrk::DefaultConfig(type), address, steps, outcome);
      break;
    case TSequence::Noise:
    case TSequence::Analog:
    case TSequence::Display:
    case TSequence::Positions:
      ok = WriteDefaults(*buildrk::DefaultConfig(type), address, steps, outcome);
      break;
    case TSequence::Temperature:
      ok = Pause(steps, kTemperaturePause);
      // The init is sent only for software below 2; software 2 and above gets just the pause.
      if (ok && software < kRk3758NeedsNoInit) {
        ok = rk3758Init(channel_, address, kRk3758InitMode) == 1;
        // The pause is evaluated first, so it always runs after an init attempt, and ok is false
        // when either the init or the pause failed.
        ok = Pause(steps, kInitPause) && ok;
      }
      break;
    case TSequence::AnalogInput:
      ok = Pause(steps, kAnalogInputPause);
      break;
    case TSequence::None:
      break;
  }
  steps.Hide();
  return ok;
}

bool TBuildRkEngine::WriteDefaults(const buildrk::TDefaultConfig& row, int address, const TEngineContext& steps,
                                   TEngineOutcome& outcome) const {
  // A failed pause or write returns false without a message; the read-back pause is skipped when
  // it is 0.
  if (!Pause(steps, row.pauseBeforeWrite)) return false;
  if (!WriteBlock(row.type, channel_, address, row.block)) return false;
  if (row.pauseBeforeReadBack > 0 && !Pause(steps, row.pauseBeforeReadBack)) return false;
  std::vector<uint8_t> read;
  if (!ReadBlock(row.type, channel_, address, read)) {
    outcome.Error(TextReadFailed(Utf8(row.text)));
    return false;
  }
  // For 0x3760 both bytes are compared, one message per differing byte, the same way
  // TPlk36Engine::WriteSetup reports.
  if (row.type == 0x3760) {
    // The number of positions and the direction, each reported.
    bool same = true;
    for (size_t i = 0; i < 2; ++i)
      if (read[i] != row.block[i]) {
        outcome.Error(TextWriteCheckFailed(Utf8(row.text)));
        same = false;
      }
    return same;
  }
  // For the other types only the first `compared` bytes are checked; the rest of the read block is
  // ignored.
  const auto n = static_cast<size_t>(row.compared);
  if (!std::equal(row.block.begin(), row.block.begin() + static_cast<std::ptrdiff_t>(n), read.begin())) {
    outcome.Error(TextWriteCheckFailed(Utf8(row.text)));
    return false;
  }
  return true;
}

bool TBuildRkEngine::WriteOutputs(const buildrk::TDefaultConfig& row, int address, const TEngineContext& steps,
                                  TEngineOutcome& outcome) const {
  // The output configuration is written before the hold times, with a pause after each write.
  if (!Pause(steps, row.pauseBeforeWrite) || rkSetDOutCfg(channel_, address, row.block.data()) != 1) return false;
  if (!Pause(steps, kOutputsPause) || rkSetDOutTime(channel_, address, row.second.data()) != 1) return false;
  if (!Pause(steps, kOutputsPause)) return false;
  std::vector<uint8_t> config(IO_RK_DOUT_CFG_SIZE), times(IO_RK_DOUT_TIME_SIZE);
  // Each read failure names its own block in the message.
  if (rkGetDOutCfg(channel_, address, config.data()) != 1) {
    outcome.Error(Utf8(texts::kConfigText3741));
    return false;
  }
  if (rkGetDOutTime(channel_, address, times.data()) != 1) {
    outcome.Error(Utf8(texts::kHoldTimesText));
    return false;
  }
  steps.Show(Utf8(texts::kComparing));
  if (!Pause(steps, kStepPause)) return false;
  // Whole vectors are compared, so the sizes must match too; a mismatch returns false with no
  // message.
  return config == row.block && times == row.second;
}

TEngineOutcome TBuildRkEngine::Search(TBuildRkSearch& result, const std::function<void(const QString&)>& hint,
                                      const std::function<void(uint32_t)>& onSpeed, const TEngineContext& steps) const {
  TEngineOutcome outcome;
  result = {};
  // The speed is scanned only when the channel is not in network mode; a found speed of 0 counts
  // as no devices.
  if (comGetCanalMode(channel_) != IO_CANAL_NETWORK) {
    hint(Utf8(texts::kScanningSpeeds));
    uint32_t found = 0;
    if (comCheckDeviceAllSpeed(channel_, &found) != 1 || found == 0) return outcome.Fail().Error(Utf8(texts::kNoDevices));
    if (comSetSpeed(channel_, found) != 1) return outcome.Fail().Error(TextPortSetupFailed());
    result.speed = found;
    onSpeed(found);
  }
  hint(Utf8(texts::kScanningAddresses));
  // Addresses 0 through kLastScanAddress are probed in order, and the first that answers is
  // returned. A stop is checked before each probe. No answer at all fails without a message.
  for (int address = 0; address <= kLastScanAddress; ++address) {
    if (!steps.Pause(0)) return outcome.Fail();
    TDeviceType identity{};
    if (kvGetType(channel_, address, &identity) != IO_MODEL_NONE) {
      result.address = address;
      return outcome;
    }
  }
  return outcome.Fail();
}

TEngineOutcome TBuildRkEngine::CorrectClock(int asked, const TBuildRkFound& found, double active,
                                            double passive) const {
  TEngineOutcome outcome;
  const auto words = buildrk::ClockCorrectionWords(active, passive, found.identity.softwareVersion);
  // Command 5 goes to the module the broadcast read found, and only with words that fit.
  if (asked != found.present || !words) return outcome.Fail().Error(Utf8(texts::kClockFailed));
  const auto block = buildrk::ClockCorrectionBlock(*words, UnlockWord());
  if (ipcCmdRun(channel_, asked, IO_RKCMD_CLOCK_CORRECTION, block.data(), nullptr, 0, IO_PRE_WRITE_ENABLE, 0) != 1)
    return outcome.Fail().Error(Utf8(texts::kClockFailed));
  return outcome;
}

}  // namespace morvell
