// The simulated line of the discrete input/output module's tests.
#pragma once

#include <string>

namespace morvell::rk3743test {

inline constexpr int kModule = 0x20, kSilent = 0x30;
inline constexpr uint32_t kPassword1 = 4321;

inline std::string Rk3743Seed() {
  return "[rk3743]\naddress = 0x20\nserial = 3743\ninputs = 0x29\noutputs = 0x04\nstatus = 0x81\n"
         "counter1 = 11\ncounter2 = 22\ncounter6 = 66\nevent_mask = 0x3F\ntelesignal_mask = 0x05\n"
         "password1 = 4321\n";
}

}  // namespace morvell::rk3743test
