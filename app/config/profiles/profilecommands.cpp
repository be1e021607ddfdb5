/*
 * Packs profile values into the two 9-byte parameter blocks of the write command and unpacks the
 * read command's 12-byte answer, all little-endian. The packing keeps only the low 16 bits of four
 * of the 32-bit values, so ProfileValuesFitDevice guards the write path.
 */
#include "profilecommands.h"

#include <cstring>

#include "core/littleendian.h"

namespace morvell {

using morvell::LoadLe16;
using morvell::LoadLe32;
using morvell::StoreLe16;
using morvell::StoreLe32;

void BuildProfilesWritePart1(const TProfileValues& v, uint8_t p[kParameterBlockSize]) {
  // The same array is reused for part 2, so clearing it first keeps part 1's bytes from leaking
  // into bytes 5..8 of part 2.
  std::memset(p, 0, kParameterBlockSize);
  p[0] = 1;
  StoreLe32(p + 1, v.typeMask);
  // Only the low 16 bits go out; 0x10000 would travel as 0.
  StoreLe16(p + 5, v.intervalType);
  StoreLe16(p + 7, v.recordInterval);
}

void BuildProfilesWritePart2(const TProfileValues& v, uint8_t p[kParameterBlockSize]) {
  std::memset(p, 0, kParameterBlockSize);
  p[0] = 2;
  StoreLe16(p + 1, v.stopSetpointMask);
  StoreLe16(p + 3, v.recordsAfterStop);
}

// The answer has no part-number byte, unlike the write blocks, so its offsets are 0, 4, 6, 8 and
// 10.
TProfileValues ParseProfilesReadAnswer(const uint8_t a[kProfilesReadAnswerSize]) {
  TProfileValues v;
  v.typeMask = LoadLe32(a);
  v.intervalType = LoadLe16(a + 4);
  v.recordInterval = LoadLe16(a + 6);
  v.stopSetpointMask = LoadLe16(a + 8);
  v.recordsAfterStop = LoadLe16(a + 10);
  return v;
}

// The type mask is not checked because it travels as a full 32-bit value.
bool ProfileValuesFitDevice(const TProfileValues& v) {
  return v.intervalType <= 0xFFFF && v.recordInterval <= 0xFFFF && v.stopSetpointMask <= 0xFFFF &&
         v.recordsAfterStop <= 0xFFFF;
}

}  // namespace morvell
