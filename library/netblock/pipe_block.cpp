#include "pipe_block.h"

namespace io4710 {
namespace {

void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

void packPipeBlock(const PipeBlock& b, uint8_t* out) {
  put16(out + 0, b.mark);
  put16(out + 2, b.command);
  put16(out + 4, b.address);
  put32(out + 6, b.spare6);
  put32(out + 10, b.zero10);
  put32(out + 14, b.paramCount);
  put32(out + 18, b.dataCount);
  put32(out + 22, b.preValue);
  put16(out + 26, b.preFlags);
  put32(out + 28, b.result);
  put32(out + 32, b.zero32);
}

PipeBlock unpackPipeBlock(const uint8_t* in) {
  PipeBlock b;
  b.mark = get16(in + 0);
  b.command = get16(in + 2);
  b.address = get16(in + 4);
  b.spare6 = get32(in + 6);
  b.zero10 = get32(in + 10);
  b.paramCount = get32(in + 14);
  b.dataCount = get32(in + 18);
  b.preValue = get32(in + 22);
  b.preFlags = get16(in + 26);
  b.result = get32(in + 28);
  b.zero32 = get32(in + 32);
  return b;
}

}  // namespace io4710
