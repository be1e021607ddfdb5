#pragma once
// Decoding of the raw blocks of the read-data answer into engineering values.
// Decoded blocks are written packed, little-endian, as the exported
// TReal* records lay them out.
#include <cstdint>

#include "identity_record.h"

namespace io4710::decode {

inline constexpr int kPhaseRaw = 8;
inline constexpr int kStatusRaw = 10;
inline constexpr int kFixDataRaw = 44;
inline constexpr int kZeroDataRaw = 10;

void decodePhase(const uint8_t* raw, uint8_t* out);
void decodeStatus(const uint8_t* raw, uint8_t* out, const identity::Identity& id);
void decodeFixData(const uint8_t* raw, uint8_t* out);
void decodeAnalog(const uint8_t* raw, uint8_t* out);
void decodeZeroData(const uint8_t* raw, uint8_t* out);

// Decodes the blocks of `mask` from `raw` into `out`, in ascending bit order.
// Blocks left to the program are skipped by the size the device of `id`
// sends, so the blocks after them are still found. Returns the bytes written.
int decodeData(uint8_t* out, const uint8_t* raw, uint32_t mask, const identity::Identity& id);

}  // namespace io4710::decode
