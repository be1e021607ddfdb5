/*
 * Reads and writes the module's two journal masks with commands 134 and 131; the kind in parameter
 * byte 0 picks the event or the telesignal mask. ReadMask decodes the 10-byte answer through
 * Rk3743JournalMask. Read fills each mask it got and boxes a message for each it did not. Write
 * handles one kind at a time: it sends the mask, pauses, reads it back and compares before moving
 * to the next kind.
 */
#include "modules/rk3743/rk3743masks.h"

#include "core/utf8text.h"
#include "io4710.h"
#include "modules/rk3743/rk3743texts.h"
#include "modules/rules/rk3743data.h"

namespace morvell {
namespace {

constexpr int kWriteMask = 131, kReadMask = 134;
constexpr int kEvents = 0, kTelesignals = 1;
constexpr int kAnswer = 10;

// Every message here is a box with the message caption, and each one marks the outcome failed.
TEngineOutcome& Say(TEngineOutcome& outcome, const char* text) {
  return outcome.Fail().Box(Utf8(rk3743texts::kMessageCaption), Utf8(text));
}

}  // namespace

bool TRk3743MaskEngine::ReadMask(int kind, uint32_t& mask) const {
  uint8_t parameters[9] = {static_cast<uint8_t>(kind)};
  uint8_t answer[kAnswer] = {};
  if (ipcCmdRun(channel_, address_, kReadMask, parameters, answer, kAnswer, 0, 0) != 1) return false;
  mask = modules::Rk3743JournalMask(answer);
  return true;
}

TEngineOutcome TRk3743MaskEngine::Read(TRk3743Masks& masks, const TEngineContext& steps) const {
  TEngineOutcome outcome;
  masks = {};
  for (int kind : {kEvents, kTelesignals}) {
    // Only the second read follows a kBetweenReads pause; a stop there fails without a message.
    if (kind == kTelesignals && !steps.Pause(kBetweenReads)) return outcome.Fail();
    uint32_t mask = 0;
    // A failed read leaves its slot empty and the loop goes on, so a silent module yields two
    // messages.
    if (ReadMask(kind, mask)) masks[size_t(kind)] = mask;
    else Say(outcome, rk3743texts::kCannotRead);
  }
  return outcome;
}

TEngineOutcome TRk3743MaskEngine::Write(uint8_t events, uint8_t telesignals, const TEngineContext& steps) const {
  TEngineOutcome outcome;
  for (int kind : {kEvents, kTelesignals}) {
    const uint8_t mask = kind == kEvents ? events : telesignals;
    uint8_t parameters[9] = {static_cast<uint8_t>(kind), mask};
    // The write goes with the write-enable flag and no password.
    if (ipcCmdRun(channel_, address_, kWriteMask, parameters, nullptr, 0, IO_PRE_WRITE_ENABLE, 0) != 1) {
      // A failed events write ends Write at once; a failed telesignal write only adds its box and
      // still goes on to the read-back.
      if (kind == kEvents) return Say(outcome, rk3743texts::kNotWritten);
      Say(outcome, rk3743texts::kTelesignalNotWritten);
    }
    if (!steps.Pause(kBeforeReadBack)) return outcome.Fail();
    uint32_t back = 0;
    if (!ReadMask(kind, back)) return Say(outcome, rk3743texts::kNotRead);
    // The 8-bit written mask is compared with the 32-bit read-back, so any set bit above the low
    // byte counts as a mismatch.
    if (back != mask) return Say(outcome, rk3743texts::kMismatch);
  }
  return outcome;
}

}  // namespace morvell
