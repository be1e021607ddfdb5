/*
 * Sends random combo request frames one byte at a time until a write fails or the sleep hook
 * reports a stop. Each frame goes out inside ipcRunHeld with the channel's lock held, and the
 * frame, delay and hooks reach the held callback packed in a THeldFrame behind the untyped user
 * pointer.
 */
#include "modules/combo/combogenerator.h"

namespace morvell {
namespace {

struct THeldFrame {
  const modules::TComboFrame* frame;
  int delayMs;
  const TComboHooks* hooks;
};

// Returns 1 only when every byte went out and no delay reported a stop; SendComboFrame counts
// anything else as failure.
int32_t SendHeld(void* user, io_handle_t handle) {
  const auto& job = *static_cast<const THeldFrame*>(user);
  for (uint8_t byte : *job.frame) {
    if (_comSendData(handle, &byte, 1) != 1) return 0;
    if (job.hooks->sleep && !job.hooks->sleep(job.delayMs)) return 0;
  }
  return 1;
}

}  // namespace

bool SendComboFrame(int32_t channel, const modules::TComboFrame& frame, int delayMs, const TComboHooks& hooks) {
  // A negative delay is sent as 0.
  THeldFrame job{&frame, delayMs < 0 ? 0 : delayMs, &hooks};
  return ipcRunHeld(channel, &SendHeld, &job) == 1;
}

int RunComboGenerator(int32_t channel, const TComboSettings& settings, const TComboHooks& hooks) {
  int frames = 0;
  for (;;) {
    std::array<uint8_t, 10> random{};
    // Each of the ten bytes takes the low byte of one draw; with randomAddresses the address takes
    // the low 16 bits of one more draw.
    for (auto& b : random) b = static_cast<uint8_t>(hooks.random() & 0xFF);
    const uint16_t address = settings.randomAddresses ? static_cast<uint16_t>(hooks.random() & 0xFFFF) : settings.address;
    const modules::TComboFrame frame = modules::BuildComboFrame(address, random);
    if (!SendComboFrame(channel, frame, settings.delayMs, hooks)) return frames;
    ++frames;
    if (hooks.sent) hooks.sent(frame);
    if (hooks.sleep && !hooks.sleep(kComboFramePause)) return frames;
  }
}

}  // namespace morvell
