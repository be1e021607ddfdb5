/*
 * Converts a PipeBlock to and from its 36-byte little-endian wire form, writing and reading each
 * field at a fixed byte offset. The wire form puts 32-bit fields at offsets such as 6 and 22, so
 * the struct's own memory layout is never copied.
 */
#include "pipe_block.h"

#include "decode_le.h"

namespace io4710 {

// `out` needs 36 bytes, because the last field starts at 32 and is 4 bytes long.
void packPipeBlock(const PipeBlock& b, uint8_t* out) {
  le::put16(out + 0, b.mark);
  le::put16(out + 2, b.command);
  le::put16(out + 4, b.address);
  le::put32(out + 6, b.spare6);
  le::put32(out + 10, b.zero10);
  le::put32(out + 14, b.paramCount);
  le::put32(out + 18, b.dataCount);
  le::put32(out + 22, b.preValue);
  le::put16(out + 26, b.preFlags);
  le::put32(out + 28, b.result);
  le::put32(out + 32, b.zero32);
}

// Values come back exactly as read, and checking the mark or the counts is left to the caller.
PipeBlock unpackPipeBlock(const uint8_t* in) {
  PipeBlock b;
  b.mark = le::u16(in + 0);
  b.command = le::u16(in + 2);
  b.address = le::u16(in + 4);
  b.spare6 = le::u32(in + 6);
  b.zero10 = le::u32(in + 10);
  b.paramCount = le::u32(in + 14);
  b.dataCount = le::u32(in + 18);
  b.preValue = le::u32(in + 22);
  b.preFlags = le::u16(in + 26);
  b.result = le::u32(in + 28);
  b.zero32 = le::u32(in + 32);
  return b;
}

}  // namespace io4710
