// The seed section of a simulated transducer for the production tests.
#pragma once

#include <cstdint>
#include <string>

namespace morvell {

inline std::string Transducer(int address, const char* variant, int version, uint32_t metrologyCrc = 0, const char* model = "0x4710") {
  return "[transducer]\naddress = " + std::to_string(address) + "\nmodel = " + model + "\nvariant = " + variant +
         "\nversion = " + std::to_string(version) + "\nmetrology_crc = " + std::to_string(metrologyCrc) + "\n";
}

}  // namespace morvell
