/*
 * Resets a transducer's configuration according to its model. ResetPlanFor turns the identity into
 * what to write. TClearSensorConfig::Run takes the identity given through SetIdentity, or reads it
 * once from the device. It writes the block under the plan's kind, reads it back and compares,
 * then does the same for the frame configuration when the plan has one. Each outcome is left in
 * code_, which Text and Report turn into a message.
 */
#include "production/service/sensorconfigreset.h"

#include <algorithm>

#include "core/messages.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "production/productiontexts.h"

namespace morvell {

TResetPlan ResetPlanFor(const TSensorType& s) {
  TResetPlan plan;
  if (Is4710Model04(&s, 0) || Is4710Model03(&s, 0)) return plan;
  plan.writes = true;
  const bool model06 = Is4710Model06(&s, 0) != 0;
  const bool model05or517 = Is4710Model05(&s, 0) || Is517Model(&s, 0);
  // Model 06 gets kind 16 and model 05 or 517 gets kind 17, both with byte 7 set to 5. Any other
  // model, such as variant 0x18, gets kind 7 with bytes 3 and 4 set to 1.
  plan.kind = model06 ? 16 : (model05or517 ? 17 : 7);
  if (model06 || model05or517) {
    plan.block[7] = 5;
  } else {
    plan.block[3] = 1;
    plan.block[4] = 1;
  }
  if (s.model == IO_MODEL_4710 && s.variant == 0x17) plan.frames = std::array<uint8_t, 3>{1, 1, 0};
  return plan;
}

bool TClearSensorConfig::ReadIdentity() {
  haveIdentity_ = ipcGetType(channel_, address_, &identity_) == 1;
  if (!haveIdentity_) code_ = kNoIdentity;
  return haveIdentity_;
}

bool TClearSensorConfig::SetIdentity(const TSensorType* identity) {
  if (identity == nullptr) return ReadIdentity();
  identity_ = *identity;
  haveIdentity_ = true;
  return true;
}

bool TClearSensorConfig::Run() {
  // A stored identity is reused, so a second Run on the same object does not read it again.
  if (!haveIdentity_ && !ReadIdentity()) return false;
  const TResetPlan plan = ResetPlanFor(identity_);
  // The code is set before any write so that a plan which writes nothing still reports success.
  code_ = kOk;
  if (!plan.writes) return true;
  std::array<uint8_t, 9> written = plan.block;
  std::array<uint8_t, 9> read{};
  if (ipcSetConfig(channel_, address_, plan.kind, written.data()) != 1 || ipcGetConfig(channel_, address_, read.data()) != 1)
    return (code_ = kWriteFailed), false;
  written[0] = read[0];  // byte 0 is the device's own
  if (written != read) return (code_ = kMismatch), false;
  if (plan.frames) {
    std::array<uint8_t, 3> frames{};
    if (ipcSetConfigFrames(channel_, address_, plan.frames->data()) != 1 ||
        ipcGetConfigFrames(channel_, address_, frames.data()) != 1)
      return (code_ = kFramesWriteFailed), false;
    if (frames != *plan.frames) return (code_ = kFramesMismatch), false;
  }
  return true;
}

QString TClearSensorConfig::Text() const {
  switch (code_) {
    case kOk: return Utf8(servicetexts::kResetOk);
    case kWriteFailed: return Utf8(servicetexts::kResetWrite);
    case kMismatch: return Utf8(servicetexts::kResetMismatch);
    case kFramesWriteFailed: return Utf8(servicetexts::kFramesWrite);
    case kFramesMismatch: return Utf8(servicetexts::kFramesMismatch);
    // This case is reached for kNoIdentity.
    default: return TextNoAnswer(address_);
  }
}

void TClearSensorConfig::Report() const {
  if (code_ != kOk) Messages().ShowError(Text());
}

}  // namespace morvell
