#include "decode_mask.h"

#include <bit>
#include <cstddef>

#include "decode_scale.h"

namespace io4710::decode {
namespace {

constexpr std::array<Block, kMaskBits> kBlocks = {{
    {8, 32, Handling::Phase},      // 0x00001 instantaneous phase A
    {8, 32, Handling::Phase},      // 0x00002 instantaneous phase B
    {8, 32, Handling::Phase},      // 0x00004 instantaneous phase C
    {8, 32, Handling::Phase},      // 0x00008 integrated phase A
    {8, 32, Handling::Phase},      // 0x00010 integrated phase B
    {8, 32, Handling::Phase},      // 0x00020 integrated phase C
    {24, 24, Handling::Energies},  // 0x00040
    {10, 22, Handling::Status},    // 0x00080
    {44, 116, Handling::FixData},  // 0x00100
    {2, 8, Handling::Analog},      // 0x00200
    {4, 16, Handling::Program},    // 0x00400 device timestamp
    {2, 0, Handling::Program},     // 0x00800
    {0, 0, Handling::None},        // 0x01000
    {4, 0, Handling::Program},     // 0x02000 two values
    {4, 0, Handling::Program},     // 0x04000
    {10, 40, Handling::ZeroData},  // 0x08000
    {10, 40, Handling::Program},   // 0x10000
    {4, 0, Handling::Program},     // 0x20000
    {4, 0, Handling::Program},     // 0x40000
    {0, 8, Handling::Program},     // 0x80000 (8 bytes on the line, not counted by the plain size)
}};

constexpr int kTimestampBit = 10;
constexpr int kMinMaxBit = 13;
constexpr int kLastBit = 19;

template <typename Size>
int sumOver(uint32_t mask, Size size) {
  int total = 0;
  for (int bit = 0; bit < kMaskBits; ++bit)
    if (mask & (1u << bit)) total += size(bit);
  return total;
}

}  // namespace

const Block& blockOfBit(int bit) { return kBlocks.at(static_cast<size_t>(bit)); }

int rawSizeByModel(int bit, const identity::Identity& id) {
  switch (bit) {
    case kTimestampBit: return hasFineSums(id) ? 5 : 4;
    case kMinMaxBit: return hasWideMinMax(id) ? 6 : 4;
    case kLastBit: return 8;
    default: return blockOfBit(bit).rawSize;
  }
}

int dataSize(uint32_t mask) {
  return sumOver(mask, [](int bit) { return blockOfBit(bit).rawSize; });
}

int dataSizeByModel(uint32_t mask, const identity::Identity& id) {
  return sumOver(mask, [&id](int bit) { return rawSizeByModel(bit, id); });
}

int realDataSize(uint32_t mask) {
  return sumOver(mask, [](int bit) { return blockOfBit(bit).decodedSize; });
}

bool isSingleBlockMask(uint32_t mask) { return (mask & ~kMaskBlocks) == 0 && std::popcount(mask) == 1; }

}  // namespace io4710::decode
