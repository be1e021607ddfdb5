// The line the engine tests of this folder run against: one simulated
// transducer of each model group, an open channel on it, settings in a
// temporary place and the messages scripted.
#pragma once

#include <string>

#include "devicelinetest.h"

namespace morvell::configtest {

// Addresses of the seed below.
inline constexpr int kVariant06 = 1, kVariant18 = 2, kVariant05 = 3, kModel517 = 4, kVariant17 = 5, kVariant17Old = 6;

class ConfigLine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override {
    return "[transducer]\naddress = 1\nvariant = 0x06\nconfig = 00 11 22 33 44 55 66 77 88\n"
           "[transducer]\naddress = 2\nvariant = 0x18\nconfig = 00 01 02 03 04 05 06 07 08\n"
           "[transducer]\naddress = 3\nvariant = 0x05\n"
           "[transducer]\naddress = 4\nmodel = 0x0517\nvariant = 0x21\n"
           "[transducer]\naddress = 5\nvariant = 0x17\nversion = 23\nconfig = 00 80 00 10 20 5A 00 33 C3\n"
           "[transducer]\naddress = 6\nvariant = 0x17\nversion = 12\n";
  }
};

}  // namespace morvell::configtest
