#pragma once
// The 36-byte request block of a network channel, little-endian. The client
// sends it with the 9 parameter bytes; the server sends it back with the
// result and, on success, the data bytes.
#include <cstddef>
#include <cstdint>

namespace io4710 {

inline constexpr size_t kPipeBlockSize = 36;
inline constexpr uint16_t kPipeMark = 0xB42A;
inline constexpr uint32_t kPipeParamCount = 9;

struct PipeBlock {
  uint16_t mark = kPipeMark;
  uint16_t command = 0;
  uint16_t address = 0;
  uint32_t spare6 = 0;       // not interpreted
  uint32_t zero10 = 0;
  uint32_t paramCount = kPipeParamCount;
  uint32_t dataCount = 0;    // request: expected; reply: bytes that follow
  uint32_t preValue = 0;
  uint16_t preFlags = 0;     // low byte used
  uint32_t result = 0;       // reply: non-zero = the command succeeded
  uint32_t zero32 = 0;
};

void packPipeBlock(const PipeBlock& b, uint8_t* out);
PipeBlock unpackPipeBlock(const uint8_t* in);

}  // namespace io4710
