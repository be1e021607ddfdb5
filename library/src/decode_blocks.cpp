/*
 * Turns raw device data blocks into the library's output layout. decodeData walks the mask bits
 * from low to high. For each set bit it picks the block's decoder, writes the output packed at the
 * running decodedSize total and moves the raw pointer past the block's raw bytes. The decoders
 * read little-endian 16-bit fields and store scaled doubles.
 */
#include "decode_blocks.h"

#include <cstring>

#include "decode_le.h"
#include "decode_mask.h"
#include "decode_scale.h"

namespace io4710::decode {
namespace {

// The analog current of the status and analog blocks uses the plain scale.
double plainAnalog(const uint8_t* raw) { return analogCurrent(le::u16(raw), 0, 0); }

}  // namespace

// Eight raw bytes become four doubles (32 bytes). The first field is unsigned ×0.001, the second
// unsigned ×0.1, and the last two are signed ×0.1. For example, raw 1234 in the first field gives
// 1.234.
void decodePhase(const uint8_t* raw, uint8_t* out) {
  le::putDouble(out, le::u16(raw) * 0.001);
  le::putDouble(out + 8, le::u16(raw + 2) * 0.1);
  le::putDouble(out + 16, le::s16(raw + 4) * 0.1);
  le::putDouble(out + 24, le::s16(raw + 6) * 0.1);
}

// Output is 22 bytes: the frequency double at 0, five raw bytes copied to 8..12, the analog double
// at unaligned offset 13 and one raw byte at 21.
void decodeStatus(const uint8_t* raw, uint8_t* out, const identity::Identity& id) {
  le::putDouble(out, frequency(le::u16(raw), id));
  std::memcpy(out + 8, raw + 2, 5);
  le::putDouble(out + 13, plainAnalog(raw + 7));
  out[21] = raw[9];
}

void decodeFixData(const uint8_t* raw, uint8_t* out) {
  std::memcpy(out, raw, 4);  // fixation time
  // Three 8-byte raw phases start at raw offset 4 and become 32-byte outputs at 4, 36 and 68,
  // which ends at 100.
  for (int phase = 0; phase < 3; ++phase) decodePhase(raw + 4 + 8 * phase, out + 4 + 32 * phase);
  std::memcpy(out + 100, raw + 28, 16);  // four u32 values, little-endian both sides
}

void decodeAnalog(const uint8_t* raw, uint8_t* out) { le::putDouble(out, plainAnalog(raw)); }

// Five 16-bit fields become five doubles (40 bytes); the fourth is scaled ×0.001, the rest ×0.1.
void decodeZeroData(const uint8_t* raw, uint8_t* out) {
  le::putDouble(out, le::u16(raw) * 0.1);
  le::putDouble(out + 8, le::u16(raw + 2) * 0.1);
  le::putDouble(out + 16, le::u16(raw + 4) * 0.1);
  le::putDouble(out + 24, le::u16(raw + 6) * 0.001);
  le::putDouble(out + 32, le::u16(raw + 8) * 0.1);
}

int decodeData(uint8_t* out, const uint8_t* raw, uint32_t mask, const identity::Identity& id) {
  int written = 0;
  for (int bit = 0; bit < kMaskBits; ++bit) {
    if (!(mask & (1u << bit))) continue;
    const Block& block = blockOfBit(bit);
    uint8_t* to = out + written;
    switch (block.handling) {
      case Handling::Phase: decodePhase(raw, to); break;
      case Handling::Energies: std::memcpy(to, raw, static_cast<size_t>(block.rawSize)); break;
      case Handling::Status: decodeStatus(raw, to, id); break;
      case Handling::FixData: decodeFixData(raw, to); break;
      case Handling::Analog: decodeAnalog(raw, to); break;
      case Handling::ZeroData: decodeZeroData(raw, to); break;
      // These blocks write nothing, and the raw pointer advances by the model's size for the bit
      // instead of the block's rawSize.
      case Handling::Program:
      case Handling::None:
        raw += rawSizeByModel(bit, id);
        continue;
    }
    written += block.decodedSize;
    raw += block.rawSize;
  }
  return written;
}

}  // namespace io4710::decode
