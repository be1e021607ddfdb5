// The simulated modules the module tests run against, one of each kind the
// module windows serve (three RK3742 firmware generations).
#pragma once

#include <string>

namespace morvell::moduletest {

// Addresses of the seed below.
inline constexpr int kRk3741 = 0x10, kRk3742Old = 0x11, kRk3742Mid = 0x12, kRk3742New = 0x13, kRk3747 = 0x14,
                     kRk3751 = 0x15, kRk3760 = 0x16, kRk3794 = 0x17, kRk3795 = 0x18, kSilent = 0x30;

inline std::string ModuleSeed() {
  return "[rk3741]\naddress = 0x10\nhold_times = 01 02 03 04 05 06 07 08\n"
         "[rk3742]\naddress = 0x11\nsoftware = 14\ncounter2 = 5\ninputs = 0x05\n"
         "[rk3742]\naddress = 0x12\nsoftware = 241\nserial = 4242\nhardware = 3\n"
         "[rk3742]\naddress = 0x13\nsoftware = 242\nstable = 0x81\n"
         "test_counters = 1,2,3,4,5,6,7,8,9,4000000000\n"
         "[rk3747]\naddress = 0x14\n"
         "[rk3751]\naddress = 0x15\n"
         "[rk3760]\naddress = 0x16\npositions = 17\nposition = 3\n"
         "[rk3794]\naddress = 0x17\nvalue = 500\n"
         "[rk3794]\naddress = 0x18\ntype = 0x3795\nvalue = 980\n";
}

}  // namespace morvell::moduletest
