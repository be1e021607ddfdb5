/*
 * Runs the module's commands through the library calls for one channel and address: the four-read
 * pass, the outputs set, the fixation, the fixed-data read, the counter clear and the status
 * reset. Each call counts only a return of 1 as success. ReadPass reports through TRk3743Pass,
 * whose pauseAfter tells the caller how long to wait before the next pass. The other sequences
 * return a TEngineOutcome that carries either the no-answer error or a system box.
 * TelecontrolGuard fetches the library's firmware guard word, which SetOutputs packs into each
 * output's parameters.
 */
#include "modules/rk3743/rk3743engine.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "modules/rk3743/rk3743texts.h"

namespace morvell {
namespace {

constexpr int kFix = 22, kResetStatus = 89, kReadTime = 56, kGetCounters = 96, kClearCounters = 97, kSetOutput = 129, kGetFixed = 132;
constexpr int kFixByte = 7;
constexpr uint8_t kClearAll = 255;
constexpr int kCurrentTime = 0;
// Write enable plus password 1, needed before the clear; the password itself travels as the call's
// last argument.
constexpr int kClearFlags = IO_PRE_WRITE_ENABLE | IO_PRE_PASSWORD1;
constexpr int kDataAnswer = 10;

// A failed pass has no data and ok false, and asks for the long pause before the next try.
TRk3743Pass Failed() {
  TRk3743Pass pass;
  pass.pauseAfter = TRk3743Engine::kFailedPause;
  return pass;
}

// A stopped pass carries no data and a zero pause.
TRk3743Pass Stopped() {
  TRk3743Pass pass;
  pass.stopped = true;
  return pass;
}

}  // namespace

// Fills a TFirmwareConst for IO_FW_TU_GUARD through xSetDLLConfig and returns its value cut to 16
// bits.
uint16_t TelecontrolGuard() {
  TFirmwareConst guard{IO_FW_TU_GUARD, 0};
  xSetDLLConfig(IO_CFG_GET_FIRMWARE, &guard);
  return static_cast<uint16_t>(guard.value);
}

TRk3743Pass TRk3743Engine::ReadPass(const TEngineContext& steps) const {
  modules::TRk3743Data data;
  // The pauses before the four reads are 0, 10, 10 and 0 ms. A false from any of them ends the
  // pass as stopped before the next command goes out.
  if (!steps.Pause(0)) return Stopped();
  uint8_t outputs[kDataAnswer] = {};
  if (rkGetDOut(channel_, address_, outputs) != 1) return Failed();
  // Only answer byte 0 is kept for the outputs; for the inputs, byte 0 holds the input bits and
  // byte 9 the status byte.
  data.outputs = outputs[0];
  if (!steps.Pause(kStepPause)) return Stopped();
  uint8_t inputs[kDataAnswer] = {};
  if (rk3742GetDIn(channel_, address_, inputs) != 1) return Failed();
  data.inputs = inputs[0];
  data.status = inputs[9];
  if (!steps.Pause(kStepPause)) return Stopped();
  uint8_t counters[modules::kRk3743CountersSize] = {};
  if (ipcCmdRun(channel_, address_, kGetCounters, nullptr, counters, sizeof counters, 0, 0) != 1) return Failed();
  data.counters = modules::Rk3743Counters(counters);
  if (!steps.Pause(0)) return Stopped();
  uint8_t parameters[9] = {kCurrentTime};
  uint8_t time[kDataAnswer] = {};
  if (ipcCmdRun(channel_, address_, kReadTime, parameters, time, sizeof time, 0, 0) != 1) return Failed();
  // Only the first kRk3743TimeSize answer bytes go into data.time, and they stay packed.
  std::copy(time, time + modules::kRk3743TimeSize, data.time.begin());
  TRk3743Pass pass;
  pass.data = data;
  pass.ok = true;
  // data is set only here, so a pass has data exactly when ok is true.
  pass.pauseAfter = kShownPause;
  return pass;
}

TEngineOutcome TRk3743Engine::SetOutputs(const std::array<bool, modules::kRk3743Outputs>& on,
                                         const std::array<uint16_t, modules::kRk3743Outputs>& holdMs,
                                         const TEngineContext& steps) const {
  TEngineOutcome outcome;
  const uint16_t guard = TelecontrolGuard();
  // Outputs go in index order with a kBetweenOutputs pause before each one except the first, so
  // three outputs give pauses of 20 and 20. A stop or a failed command ends the loop, and the
  // later outputs are not sent.
  for (int i = 0; i < modules::kRk3743Outputs; ++i) {
    if (i > 0 && !steps.Pause(kBetweenOutputs)) return outcome.Fail();
    const auto p = modules::Rk3743OutputParameters(i, on[size_t(i)], holdMs[size_t(i)], guard);
    if (ipcCmdRun(channel_, address_, kSetOutput, p.data(), nullptr, 0, 0, 0) != 1)
      return outcome.Fail().Error(TextNoAnswer(address_));
  }
  return outcome;
}

TEngineOutcome TRk3743Engine::Fix() const {
  TEngineOutcome outcome;
  uint8_t parameters[9] = {};
  // Only byte 7 is set to 1; the rest stay zero.
  parameters[kFixByte] = 1;
  if (ipcCmdRun(channel_, address_, kFix, parameters, nullptr, 0, 0, 0) != 1)
    outcome.Fail().Box(Utf8(rk3743texts::kErrorCaption), Utf8(rk3743texts::kFixFailed));
  return outcome;
}

TEngineOutcome TRk3743Engine::ReadFixed(modules::TRk3743Data& data) const {
  TEngineOutcome outcome;
  uint8_t answer[modules::kRk3743FixedSize] = {};
  if (ipcCmdRun(channel_, address_, kGetFixed, nullptr, answer, sizeof answer, 0, 0) != 1)
    return outcome.Fail().Box(Utf8(rk3743texts::kErrorCaption), Utf8(rk3743texts::kFixedDataFailed));
  // Assigned only after an answer came, so a failed read leaves `data` as it was.
  data = modules::Rk3743FixedData(answer);
  return outcome;
}

TEngineOutcome TRk3743Engine::ClearCounters(uint32_t password) const {
  TEngineOutcome outcome;
  uint8_t parameters[9] = {kClearAll};
  if (ipcCmdRun(channel_, address_, kClearCounters, parameters, nullptr, 0, kClearFlags, password) != 1)
    outcome.Fail().Error(TextNoAnswer(address_));
  return outcome;
}

// No parameters and no answer; a failure gives the no-answer error, not a box.
TEngineOutcome TRk3743Engine::ResetStatus() const {
  TEngineOutcome outcome;
  if (ipcCmdRun(channel_, address_, kResetStatus, nullptr, nullptr, 0, 0, 0) != 1)
    outcome.Fail().Error(TextNoAnswer(address_));
  return outcome;
}

}  // namespace morvell
