// The simulated line of the RK3742 journal, clock and fixed data tests: a
// module of the journal firmware whose inputs changed three times.
#pragma once

#include <string>

namespace morvell::rk3742test {

inline constexpr int kModule = 0x13, kSilent = 0x30;

inline std::string Rk3742Seed() {
  return "[rk3742]\naddress = 0x13\nsoftware = 242\njournal_mask = 0xFF\ninputs = 0x81\ninputs = 0x01\n"
         "inputs = 0x81\ncounter1 = 5\ncounter4 = 0x01020304\n";
}

}  // namespace morvell::rk3742test
