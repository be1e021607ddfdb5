/*
 * Carries out each module exchange as a direct call on the engine's channel and address. The
 * result is returned as a pass, a firmware record or a TEngineOutcome. The noise-block calls take
 * a TEngineContext: Show and Hide label the step, and Pause spaces the requests and lets the user
 * stop. Every exit from WriteNoise goes through `done`, so the label is always hidden.
 */
#include "modules/rk3742/rk3742engine.h"

#include "core/littleendian.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/rk3742/rk3742paneltexts.h"
#include "modules/rules/countertest.h"

#include <algorithm>
#include <cstring>

namespace morvell {
namespace {

// All four counter bits, 0..3.
constexpr int kAllCounters = 15;
constexpr int kFixParameterByte = 4;
// Pauses in milliseconds: before the first request, between the writes and the read-back, and
// before the comparison is shown.
constexpr int kBeforeRead = 300, kBetweenWrites = 200, kBeforeCompare = 300;
constexpr int kTimes = 8;       // bytes 0..7: the analysis times, compared as written
constexpr int kMethodByte = 8;  // the reading method: compared as on or off, as the window shows it

}  // namespace

TRk3742Pass TRk3742Engine::ReadPass(bool noiseTimes, bool newFirmware) const {
  TRk3742Pass pass;
  TRK3742Data data{};
  // `ok` first reflects the data read. When noise times are asked for, their read overwrites it.
  pass.ok = rk3742GetData(channel_, address_, &data) == 1;
  if (pass.ok) pass.data = data;
  if (!noiseTimes) return pass;
  // The size depends on the firmware: 16 or 17 bytes, zeroed, so a failed read never shows old
  // bytes.
  std::vector<uint8_t> times(static_cast<size_t>(modules::NoiseTimesSize(newFirmware)), 0);
  pass.ok = (newFirmware ? rkNew3742GetTimeNoise(channel_, address_, 0, times.data())
                         : rk3742GetTimeNoise(channel_, address_, 0, times.data())) == 1;
  if (pass.ok) pass.noiseTimes = std::move(times);
  return pass;
}

TRk3742Firmware TRk3742Engine::CheckFirmware() const {
  TRk3742Firmware firmware;
  TDeviceType identity{};
  // Any answer other than a module leaves `answered` false and `newFirmware` false.
  if (kvGetType(channel_, address_, &identity) != IO_MODEL_MODULE) return firmware;
  firmware.answered = true;
  firmware.software = identity.module.softwareVersion;
  firmware.newFirmware = modules::IsNewFirmware(firmware.software);
  return firmware;
}

TEngineOutcome TRk3742Engine::FirmwareOutcome(const TRk3742Firmware& firmware) {
  TEngineOutcome outcome;
  if (!firmware.newFirmware) outcome.Fail().Error(Utf8(moduletexts::k3742FirmwareRequired));
  return outcome;
}

TEngineOutcome TRk3742Engine::ClearCounters() const {
  TEngineOutcome outcome;
  if (rk3742ClearICount(channel_, address_, kAllCounters) != 1)
    return outcome.Fail().Error(Utf8(moduletexts::k3742TransferFailed));
  uint8_t counters[IO_RK3742_COUNTERS_SIZE] = {};
  if (rk3742GetICount(channel_, address_, counters) != 1) return outcome.Fail().Error(TextNoAnswer(address_));
  // The counters are four little-endian 32-bit values. The first one that is not zero ends the
  // check with an info message rather than an error.
  for (int i = 0; i < 4; ++i)
    if (LoadLe32(counters + 4 * i) != 0) return outcome.Fail().Info(Utf8(moduletexts::k3742CountersNotZero));
  return outcome;
}

TEngineOutcome TRk3742Engine::Fix() const {
  TEngineOutcome outcome;
  uint8_t parameters[9] = {};
  // Only byte 4 of the nine parameter bytes is set.
  parameters[kFixParameterByte] = 1;
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3742_FIX, parameters, nullptr, 0, 0, 0) != 1)
    outcome.Fail().Raise(Utf8(moduletexts::k3742FixFailed));
  return outcome;
}

TEngineOutcome TRk3742Engine::ReadNoise(TNoiseBlock& block, const TEngineContext& steps) const {
  TEngineOutcome outcome;
  steps.Show(Utf8(moduletexts::kReadingConfiguration));
  if (!steps.Pause(kBeforeRead)) return outcome.Fail();
  TNoiseBlock read{};
  // The read goes into a local block, so a failed read leaves `block` unchanged.
  if (rk3742GetContactNoise(channel_, address_, read.data()) != 1)
    outcome.Fail().Error(TextConfigurationReadFailed(IO_RK3742, address_));
  else
    block = read;
  steps.Hide();
  return outcome;
}

TEngineOutcome TRk3742Engine::WriteNoise(TNoiseBlock& block, const TEngineContext& steps) const {
  TEngineOutcome outcome;
  steps.Show(Utf8(moduletexts::kWritingConfiguration));
  const auto done = [&](TEngineOutcome& o) -> TEngineOutcome& {
    steps.Hide();
    return o;
  };
  // The reading method, block[8], is written on its own before the whole block.
  if (!steps.Pause(kBeforeRead) || rk3742SetModeSense(channel_, address_, block[8]) != 1) return done(outcome.Fail());
  if (!steps.Pause(kBetweenWrites) || rk3742SetContactNoise(channel_, address_, block.data()) != 1)
    return done(outcome.Fail());
  TNoiseBlock readBack{};
  if (!steps.Pause(kBetweenWrites)) return done(outcome.Fail());
  if (rk3742GetContactNoise(channel_, address_, readBack.data()) != 1)
    return done(outcome.Fail().Error(TextConfigurationReadFailed(IO_RK3742, address_)));
  steps.Hide();
  steps.Show(Utf8(moduletexts::kComparing));
  if (!steps.Pause(kBeforeCompare)) return done(outcome.Fail());
  // The times are compared byte for byte. The method byte is compared only as zero or non-zero, so
  // writing 2 and reading back 1 counts as equal.
  if (!std::equal(block.begin(), block.begin() + kTimes, readBack.begin()) ||
      (block[kMethodByte] != 0) != (readBack[kMethodByte] != 0)) {
    // The caller's block takes what the module actually holds, so the window can show it.
    block = readBack;
    outcome.Fail().Error(TextWriteCheckFailed(Utf8(moduletexts::k3742CfgCheckText)));
  }
  return done(outcome);
}

}  // namespace morvell
