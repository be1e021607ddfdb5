#pragma once
// The data mask: which raw block each bit selects, its size on the line and
// decoded, and whether the library decodes it.
#include <array>
#include <cstdint>

#include "identity_record.h"

namespace io4710::decode {

inline constexpr int kMaskBits = 20;
inline constexpr uint32_t kMaskBlocks = (1u << kMaskBits) - 1;

enum class Handling : uint8_t {
  Phase,     // decoded phase block
  Energies,  // copied unchanged
  Status,
  FixData,
  Analog,
  ZeroData,
  Program,   // left to the program: skipped, not written
  None,      // no block
};

struct Block {
  int rawSize;
  int decodedSize;
  Handling handling;
};

const Block& blockOfBit(int bit);

// Raw size of one bit's block as the device of `id` sends it.
int rawSizeByModel(int bit, const identity::Identity& id);

int dataSize(uint32_t mask);
int dataSizeByModel(uint32_t mask, const identity::Identity& id);
int realDataSize(uint32_t mask);
bool isSingleBlockMask(uint32_t mask);

}  // namespace io4710::decode
