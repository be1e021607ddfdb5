// Device numbers, low byte first: the widths, the sign extension at the
// edges of each signed width, and a store read back.
#include "core/littleendian.h"

#include <gtest/gtest.h>

namespace morvell {
namespace {

TEST(LittleEndian, WidthsAndSigns) {
  const uint8_t b[] = {0x34, 0x12, 0xFF, 0x7F, 0x00, 0x80};
  EXPECT_EQ(LoadLe16(b), 0x1234);
  EXPECT_EQ(LoadLe24(b), 0xFF1234u);
  EXPECT_EQ(LoadLe32(b), 0x7FFF1234u);
  EXPECT_EQ(LoadLeS16(b + 2), 0x7FFF);
  EXPECT_EQ(LoadLeS16(b + 4), -32768);
  EXPECT_EQ(LoadLeS24(b), -0x00EDCC);       // 0xFF1234 is negative in 24 bits
  EXPECT_EQ(LoadLeS24(b + 1), 0x7FFF12);    // the largest positive top byte
  const uint8_t minus1[] = {0xFF, 0xFF, 0xFF};
  EXPECT_EQ(LoadLeS24(minus1), -1);
  uint8_t out[4] = {};
  StoreLe32(out, 0xA1B2C3D4u);
  EXPECT_EQ(LoadLe32(out), 0xA1B2C3D4u);
  EXPECT_EQ(out[0], 0xD4);
}

}  // namespace
}  // namespace morvell
