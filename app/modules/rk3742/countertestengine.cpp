/*
 * Drives the RK3742 counter test through raw ipcCmdRun commands at one channel and address. Start
 * sends the parameters built from the duration and energy kind; ReadState decodes a 10-byte answer
 * into a state bit text and a remaining count; ReadCounters splits a 40-byte answer into five
 * sensor and five reference counts, all little-endian.
 */
#include "modules/rk3742/countertestengine.h"

#include "modules/moduletexts.h"
#include "modules/rk3742/rk3742paneltexts.h"
#include "modules/rules/countertest.h"
#include "core/littleendian.h"
#include "core/utf8text.h"

namespace morvell {
namespace {

// Answer lengths in bytes of the state and counters commands.
constexpr int kStateSize = 10, kCountersSize = 40;

}  // namespace

TEngineOutcome TCounterTestEngine::Start(uint16_t seconds, int energyKind) const {
  TEngineOutcome outcome;
  const auto parameters = modules::TestStartParameters(seconds, energyKind);
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3742_TEST_START, parameters.data(), nullptr, 0, 0, 0) != 1)
    outcome.Fail().Error(Utf8(moduletexts::kTestStartFailed));
  return outcome;
}

TEngineOutcome TCounterTestEngine::ReadState(TCounterTestState& state) const {
  TEngineOutcome outcome;
  uint8_t answer[kStateSize] = {};
  const uint8_t parameters[9] = {};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3742_TEST_STATE, parameters, answer, kStateSize, 0, 0) != 1)
    outcome.Fail().Error(Utf8(moduletexts::kTestStateFailed));
  // The state is decoded even after a failed call, from the zeroed buffer, so the remaining count
  // then reads 0.
  state.bits = QString::fromStdString(modules::TestStateBits(LoadLe16(answer)));
  state.left = LoadLe16(answer + 2);
  return outcome;
}

TEngineOutcome TCounterTestEngine::ReadCounters(TCounterTestCounters& counters) const {
  TEngineOutcome outcome;
  uint8_t answer[kCountersSize] = {};
  const uint8_t parameters[9] = {};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3742_TEST_COUNTERS, parameters, answer, kCountersSize, 0, 0) != 1)
    return outcome.Fail().Error(Utf8(moduletexts::kTestCountersFailed));
  // Sensor i sits at byte 4i and reference i at 20 + 4i, e.g. i = 2 reads bytes 8 and 28; on a
  // failed call the counters are left untouched.
  for (int i = 0; i < 5; ++i) {
    counters.sensor[static_cast<size_t>(i)] = LoadLe32(answer + 4 * i);
    counters.reference[static_cast<size_t>(i)] = LoadLe32(answer + 20 + 4 * i);
  }
  return outcome;
}

}  // namespace morvell
