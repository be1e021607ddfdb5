/*
 * Chooses the data mask a device is read with, and spreads a device answer over the fixed layout
 * of TDisplayRecord. UnpackRecord reads the answer as one block per set mask bit, lowest bit
 * first, each as long as the library's size for that bit alone. It walks the bits in that order,
 * moves through the raw bytes and copies each block to its field, so fields of unread bits stay
 * zero.
 */
#include "live/displayrecord.h"

#include "core/littleendian.h"

#include <algorithm>
#include <cstring>

namespace morvell {

uint32_t DefaultDataMask(const TSensorType& identity, uint32_t forced) {
  // A non-zero forced mask overrides the device identity; otherwise the variant picks the mask,
  // and for some variants the version raises it.
  if (forced != 0) return forced;
  const int version = identity.version;
  switch (identity.variant) {
    case 0x03: return 0x001FF;
    case 0x04: return version > 7 ? 0x06BFF : 0x00BFF;
    case 0x05:
      if (version >= 30) return 0xFEFFF;
      if (version >= 20) return 0x7EFFF;
      return 0x0EFFF;
    case 0x18:
    case 0x21: return 0x7EFFF;
    case 0x06: return 0x7EBFF;
    case 0x17: return 0x06FFF;
    default: return 0x00BFF;
  }
}

int AnswerSize(uint32_t mask, const TSensorType& identity) { return _datGetDataSize(mask, &identity); }

bool UnpackRecord(const uint8_t* raw, size_t size, uint32_t mask, const TSensorType& identity,
                  TDisplayRecord& record) {
  // Cleared first so the fields of unread bits read as zero.
  std::memset(&record, 0, sizeof record);
  auto* out = reinterpret_cast<uint8_t*>(&record);
  size_t at = 0;
  for (uint32_t bit = 1; bit <= kMaskLastBit; bit <<= 1) {
    // The setpoints bit is skipped even when set, and no answer bytes are taken for it.
    if (!(mask & bit) || bit == kMaskSetpoints) continue;
    const int n = AnswerSize(bit, identity);
    // A bit the library sizes as zero for this identity takes no bytes and is skipped.
    if (n <= 0) continue;
    // A short answer ends with false; blocks already copied stay in the record.
    if (at + static_cast<size_t>(n) > size) return false;
    const uint8_t* block = raw + at;
    at += static_cast<size_t>(n);
    auto place = [&](size_t offset, size_t room) {
      // Copies at most the field's room: a longer block is cut, and a shorter one leaves the rest
      // zero.
      std::memcpy(out + offset, block, std::min(static_cast<size_t>(n), room));
    };
    switch (bit) {
      case 0x1: case 0x2: case 0x4: case 0x8: case 0x10: case 0x20: {
        int index = 0;
        // The bit's position picks the slot: 0x1 is index 0 and 0x20 is index 5. Indexes 3 to 5
        // land in integrated[], which directly follows phase[] in the packed record.
        for (uint32_t b = bit; b > 1; b >>= 1) ++index;
        place(offsetof(TDisplayRecord, phase) + index * sizeof(TRawPhase), sizeof(TRawPhase));
        break;
      }
      case 0x40: place(offsetof(TDisplayRecord, energy), sizeof record.energy); break;
      case 0x80: place(offsetof(TDisplayRecord, status), sizeof record.status); break;
      case 0x100: place(offsetof(TDisplayRecord, fixed), sizeof record.fixed); break;
      case 0x200: place(offsetof(TDisplayRecord, analog2), sizeof record.analog2); break;
      case 0x400:
        // The longer form carries the fraction of a second.
        if (n >= 5) place(offsetof(TDisplayRecord, stamp5), sizeof record.stamp5);
        else place(offsetof(TDisplayRecord, stamp4), sizeof record.stamp4);
        break;
      case 0x800: place(offsetof(TDisplayRecord, processors), sizeof record.processors); break;
      case 0x2000:
        // A block of 6 or more bytes holds two signed 24-bit little-endian sums; a shorter one
        // holds two 16-bit values in host order. Both are widened to int32.
        if (n >= 6) {
          record.sumActive = LoadLeS24(block);
          record.sumReactive = LoadLeS24(block + 3);
        } else {
          int16_t p = 0, q = 0;
          std::memcpy(&p, block, 2);
          std::memcpy(&q, block + 2, 2);
          record.sumActive = p;
          record.sumReactive = q;
        }
        break;
      // The 4 bytes fill fix2Frequency and the two one-byte fields after it.
      case 0x4000: place(offsetof(TDisplayRecord, fix2Frequency), 4); break;
      case 0x8000: place(offsetof(TDisplayRecord, zero), sizeof record.zero); break;
      case 0x10000: place(offsetof(TDisplayRecord, integratedZero), sizeof record.integratedZero); break;
      // The 4 bytes fill meanCurrent and meanVoltage.
      case 0x20000: place(offsetof(TDisplayRecord, meanCurrent), 4); break;
      case 0x40000: place(offsetof(TDisplayRecord, integratedMeanCurrent), 4); break;
      case 0x80000: place(offsetof(TDisplayRecord, powerFactor), sizeof record.powerFactor); break;
      default: break;
    }
  }
  return true;
}

}  // namespace morvell
