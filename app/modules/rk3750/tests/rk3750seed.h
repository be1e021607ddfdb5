// The simulated analog input modules the RK3750 tests run against: one
// before software 7 (calibration without a password), one from 7 on.
#pragma once

#include <string>

namespace morvell::rk3750test {

inline constexpr int kOld = 0x20, kNew = 0x21, kSilent = 0x30;
inline constexpr uint32_t kPassword = 99;

inline std::string Rk3750Seed() {
  return "[rk3750]\naddress = 0x20\nsoftware = 6\nserial = 3750\nmode = 33\nvalue = 1234\nfilter = 3\n"
         "[rk3750]\naddress = 0x21\nsoftware = 7\nhardware = 2\nserial = 12345\npassword0 = 99\nmode = 1\n"
         "filter = 9\n";
}

}  // namespace morvell::rk3750test
