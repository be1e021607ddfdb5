// The coefficient block on the device: commands 10-13 read it; 14-16 write
// a phase group in two parts and 17 the frequency group, with a request
// pause of 100 ms and a second after each part; write-and-verify reads it
// back and compares the 35 bytes.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

#include "production/coefficients/coefficientblock.h"
#include "io4710.h"

namespace morvell {

bool ReadCoefficientBlock(int32_t channel, int address, TCoefficientBlock& block);
bool WriteCoefficientBlock(int32_t channel, int address, const TCoefficientBlock& block);

// The parameter bytes of a group's two parts, and of the frequency group.
std::array<uint8_t, 9> GroupFirstPart(const TCoefficientBlock& block, int group);
std::array<uint8_t, 9> GroupSecondPart(const TCoefficientBlock& block, int group);
std::array<uint8_t, 9> FrequencyGroup(const TCoefficientBlock& block);

// Writes, waits 1200 ms, reads back and compares. Empty on success, else the
// message to show. `activity` is told the busy texts.
std::optional<QString> WriteAndVerifyCoefficients(int32_t channel, int address, const TCoefficientBlock& block,
                                                   const std::function<void(const QString&)>& activity = {});

}  // namespace morvell
