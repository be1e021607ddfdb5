// The line the tariff tests run against: transducers whose tariff journals
// ask for the clearing password, an old variant 0x17, a model without
// tariffs, a device with small zone journal, two more like the first and one whose scheme journal
// cannot be read.
#pragma once

#include <string>

namespace morvell::configtest {

// Addresses of kTariffSeed.
inline constexpr int kTariffs18 = 2, kOld17 = 3, kNoTariffs06 = 4, kSmallZones = 5, kBrokenSchemes = 6;
// Devices like kTariffs18, for writes that go wrong.
inline constexpr int kTariffs18b = 7, kTariffs18c = 8;
inline constexpr unsigned kTariffPassword = 1234;

inline const std::string kTariffs18Body =
    "variant = 0x18\npassword1 = 1234\n"
    "archive2_clear_method = password\narchive3_clear_method = password\n"
    "archive6_clear_method = password\narchive7_clear_method = password\n"
    "archive7_records = 08 00 03 00 00 00, 17 3B 04 00 00 00\narchive6_records = 00 00 00\n"
    "archive3_records = 1F 0C 00\narchive2_records = 01 01 1B 02, 02 01 1B 02\n"
    "config = 00 00 00 00 1E 04 00 00 00\n";

inline const std::string kTariffSeed =
    "[transducer]\naddress = 2\n" + kTariffs18Body + "[transducer]\naddress = 7\n" + kTariffs18Body +
    "[transducer]\naddress = 8\n" + kTariffs18Body +
    "[transducer]\naddress = 3\nvariant = 0x17\nversion = 9\n"
    "[transducer]\naddress = 4\nvariant = 0x06\n"
    "[transducer]\naddress = 5\nvariant = 0x18\narchive7_shape = 6,2\n"
    "[transducer]\naddress = 6\nvariant = 0x17\nversion = 12\n"
    "archive3_records = 1F 0C 00\narchive6_shape = 251,4\narchive6_fill = 1\n";

}  // namespace morvell::configtest
