/*
 * Pre-commands update the remembered state and are reported as handled; satisfies then checks that
 * state against what a command needs.
 */
#include "line/pre_commands.h"

namespace morvell::sim {

bool PreCommandState::absorb(const Request& r, const FirmwareConstants& fw) {
  switch (r.command) {
    case kCmdWriteEnable:
      // A wrong code does not just fail: it clears any earlier write enable. The factory unlock
      // below works the same way.
      writeEnabled_ = r.u8(0) == fw.writeEnableCode;
      return true;
    case kCmdFactoryUnlock:
      factoryUnlocked_ = r.u32(0) == fw.factoryUnlockWord;
      return true;
    case kCmdPresentPassword:
      // The kind is parameter 4 and the password the u32 at 0. Kinds above 1 are ignored but still
      // count as a pre-command.
      if (r.u8(4) <= 1) presented_[r.u8(4)] = r.u32(0);
      return true;
    default:
      return false;
  }
}

bool PreCommandState::satisfies(uint8_t needs, const std::array<uint32_t, 2>& passwords) const {
  if ((needs & need::WriteEnable) && !writeEnabled_) return false;
  if ((needs & need::FactoryUnlock) && !factoryUnlocked_) return false;
  // An optional that was never set compares unequal to any value, so an unpresented password never
  // satisfies.
  if ((needs & need::Password0) && presented_[0] != passwords[0]) return false;
  if ((needs & need::Password1) && presented_[1] != passwords[1]) return false;
  return true;
}

}  // namespace morvell::sim
