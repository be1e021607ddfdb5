// The RK3742 module's firmware gates and its counter test answers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace morvell::modules {

// Noise times are read and shown for software versions above 14.
inline constexpr int kNoiseTimesAbove = 14;
// From software 242 on: the 17-byte noise times with the stability byte,
// the clock, the journal, the fixed data and the fixation.
inline constexpr int kNewFirmwareFrom = 242;

inline bool ReadsNoiseTimes(int softwareVersion) { return softwareVersion > kNoiseTimesAbove; }
inline bool IsNewFirmware(int softwareVersion) { return softwareVersion >= kNewFirmwareFrom; }
// 17 bytes for new firmware, else 16.
inline int NoiseTimesSize(bool newFirmware) { return newFirmware ? 17 : 16; }

// The state word of the test (answer bytes 0-1): eight "1"/"0" digits of
// bits 7..0, ",", eight digits of bits 15..8.
std::string TestStateBits(uint16_t word);

// Command 16's parameters: bytes 0-1 the time in seconds, byte 2 the energy
// kind (0 active, 1 reactive).
std::array<uint8_t, 9> TestStartParameters(uint16_t seconds, int energyKind);

}  // namespace morvell::modules
