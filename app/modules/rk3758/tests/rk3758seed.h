// The simulated temperature converters the RK3758 tests run against: one of
// software 7 with three sensors, the second silent, and an RK3746 for a
// failed opening.
#pragma once

#include <string>

namespace morvell::rk3758test {

inline constexpr int kConverter = 0x16, kOther = 0x17, kOld = 0x18;

inline std::string Rk3758Seed() {
  return "[rk3758]\naddress = 0x16\nsoftware = 7\ntemperatures = 25.0625, 21.5, -3.25\nsilent = 2\n"
         "metrology_crc = 0x01020304\n"
         "[rk3746]\naddress = 0x17\n"
         "[rk3758]\naddress = 0x18\nsoftware = 1\ntemperatures = 20\n";
}

}  // namespace morvell::rk3758test
