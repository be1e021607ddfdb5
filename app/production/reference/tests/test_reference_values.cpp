// The answer encodings against the shared golden vectors, and the six
// layouts on frames built from their offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "referencevalues.h"

namespace morvell {
namespace {

using Bytes = std::vector<uint8_t>;

// One row of the golden file: the encoding's code, the value it must decode to, and the raw bytes
// that are decoded.
struct TGolden {
  std::string code;
  double value;
  Bytes bytes;
};

// Reads MORVELL_REFERENCE_GOLDEN line by line and skips blank lines and lines starting with '#'. A
// file that cannot be opened yields no rows, which fails the size assertion in the test.
std::vector<TGolden> Golden() {
  std::ifstream in(MORVELL_REFERENCE_GOLDEN);
  std::vector<TGolden> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TGolden row;
    // After the code and the value, every token is taken as one hex byte (for example "ab" becomes
    // 0xAB). Reading stops at the token "decode" or at the end of the line.
    fields >> row.code >> row.value;
    std::string hex;
    while (fields >> hex && hex != "decode") row.bytes.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
    rows.push_back(row);
  }
  return rows;
}

// Chooses the decoder by its code. Any code other than the four named ones is decoded as A7.
double Decode(const std::string& code, const uint8_t* p) {
  if (code == "W16") return DecodeW16(p);
  if (code == "W20") return DecodeW20(p);
  if (code == "P8") return DecodeP8(p);
  if (code == "F12") return DecodeF12(p);
  return DecodeA7(p);
}

// Requires at least 15 rows. The sign bit is checked separately because EXPECT_EQ treats -0.0 and
// 0.0 as equal, so a negative zero could otherwise pass as positive.
TEST(ReferenceValues, GoldenVectorsDecode) {
  const auto rows = Golden();
  ASSERT_GE(rows.size(), 15u);
  for (const auto& row : rows) {
    const double v = Decode(row.code, row.bytes.data());
    EXPECT_EQ(v, row.value) << row.code << " " << row.value;
    EXPECT_EQ(std::signbit(v), std::signbit(row.value)) << row.code << " " << row.value;
  }
}

// Puts raw fields at the layout's offsets (from the frame's first byte) and
// checks what comes out for phase A, C and the totals.
struct TLayoutCase {
  // Each phase takes 2 * half bytes, made of a first half and a second half. powerAt is the offset
  // of the active power's sign word inside the first half.
  TReferenceLayout layout;
  size_t half, powerAt;
  int wordShift;          // 16 or 20
  size_t angleAt;         // 0: none
  // For a layout with no angle field, this says whether phase A's angle comes out as 0 rather than
  // left untouched.
  bool angleZero;
  size_t totalsAt, frequencyAt, wordsAt, frameLength;
};

// Writes little-endian, so Put32(f, 0, 0x12345678) stores 78 56 34 12. f.at throws on an offset
// past the frame, so a wrong offset in the table fails the test instead of writing out of bounds.
void Put32(Bytes& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(Bytes& f, size_t at, uint16_t v) {
  f.at(at) = static_cast<uint8_t>(v);
  f.at(at + 1) = static_cast<uint8_t>(v >> 8);
}

TEST(ReferenceValues, EveryLayoutTakesItsFieldsFromItsOffsets) {
  const TLayoutCase cases[] = {
      {TReferenceLayout::A, 144, 0x68, 16, 0, false, 0x364, 0, 0x3A8, 942},
      {TReferenceLayout::B, 144, 0x68, 16, 0x64, false, 0x364, 0x38C, 0x3A8, 942},
      {TReferenceLayout::C, 152, 0x70, 20, 0, true, 0x394, 0, 0x40C, 1042},
      {TReferenceLayout::D, 152, 0x70, 20, 0x6C, false, 0x394, 0x3DC, 0x40C, 2370},
      {TReferenceLayout::E, 144, 0x68, 20, 0, true, 0x364, 0x38C, 0x3A8, 942},
      {TReferenceLayout::F, 144, 0x68, 20, 0x64, false, 0x364, 0x38C, 0x3A8, 942},
  };
  for (const auto& c : cases) {
    Bytes f(c.frameLength);
    // A raw value of k * unit decodes to k. With shift 16, the voltage 57 is written as 57 *
    // 65536.
    const uint32_t unit = 1u << c.wordShift;
    for (size_t p = 0; p < 3; ++p) {
      // Phase p starts at 2 * half * p. In layout C (half 152), phase C (p = 2) has first = 608
      // and second = 760.
      const size_t first = 2 * c.half * p, second = first + c.half;
      Put32(f, second + 0x54, static_cast<uint32_t>((57 + p) * unit));  // voltage
      Put32(f, first + 0x54, static_cast<uint32_t>((5 + p) * unit));    // current
      Put32(f, second + 0x5C, static_cast<uint32_t>((100 + p) * unit)); // third
      // A sign word of 1 before the magnitude makes the decoded active power negative: -200 for
      // phase A and -202 for phase C.
      Put16(f, first + c.powerAt, 1);                                   // active power, negative
      Put32(f, first + c.powerAt + 2, static_cast<uint32_t>((200 + p) << 16));
      // This field lies 32 bytes past the active power's 32-bit value, and the decode reports it
      // as powers[3].
      Put32(f, first + c.powerAt + 8 * 4 + 2, 7u << 16);                // the fourth further power
      Put16(f, first + c.powerAt + 40, 0x8800);                         // factor -0.5
      // The angle has 7 fraction bits, so (60 + p) << 7 decodes to 60 + p degrees.
      if (c.angleAt) Put16(f, first + c.angleAt, static_cast<uint16_t>((60 + p) << 7));
    }
    Put32(f, c.totalsAt + 8 * 4 + 2, 9u << 16);
    if (c.frequencyAt) Put32(f, c.frequencyAt, 50u << 16);
    Put16(f, c.wordsAt, 0x1234);
    Put16(f, c.wordsAt + 2, 0x5678);

    // The -1 sentinels show which fields the decode leaves alone. A layout with no frequency field
    // must keep frequency at -1.
    TReferenceValues v{};
    v.frequency = -1;
    v.phase[0].angle = -1;
    // The length passed is two bytes less than the frame, so each frameLength is two more than the
    // length its layout requires.
    ASSERT_TRUE(DecodeReferenceAnswer(f.data(), f.size() - 2, c.layout, v)) << int(c.layout);
    const auto& a = v.phase[0];
    const auto& phaseC = v.phase[2];
    EXPECT_EQ(a.voltage, 57);
    EXPECT_EQ(a.current, 5);
    EXPECT_EQ(a.third, 100);
    EXPECT_EQ(a.activePower, -200);
    EXPECT_EQ(a.powers[3], 7);
    EXPECT_EQ(a.factor, -0.5);
    EXPECT_EQ(phaseC.voltage, 59);
    EXPECT_EQ(phaseC.current, 7);
    EXPECT_EQ(phaseC.activePower, -202);
    EXPECT_EQ(a.angle, c.angleAt ? 60 : (c.angleZero ? 0 : -1)) << int(c.layout);
    // Phase C's angle is 0 when there is no angle field, because v{} zeroes it and only phase A
    // got a sentinel.
    EXPECT_EQ(phaseC.angle, c.angleAt ? 62 : 0);
    EXPECT_EQ(v.totals[4], 9);
    EXPECT_EQ(v.frequency, c.frequencyAt ? 50 : -1);
    EXPECT_EQ(v.words[0], 0x1234);
    EXPECT_EQ(v.words[1], 0x5678);
  }
}

// For layout B the shortest accepted length is 0x3A8 + 4, where the two words end. One byte less
// returns false and leaves v unchanged. A null frame with length 0 is also rejected.
TEST(ReferenceValues, AFrameShortOfTheLayoutChangesNothing) {
  Bytes f(942);
  TReferenceValues v{};
  v.phase[0].voltage = 1;
  EXPECT_FALSE(DecodeReferenceAnswer(f.data(), 0x3A8 + 3, TReferenceLayout::B, v));
  EXPECT_EQ(v.phase[0].voltage, 1);
  EXPECT_TRUE(DecodeReferenceAnswer(f.data(), 0x3A8 + 4, TReferenceLayout::B, v));
  EXPECT_FALSE(DecodeReferenceAnswer(f.data(), 941, TReferenceLayout::C, v));
  EXPECT_FALSE(DecodeReferenceAnswer(nullptr, 0, TReferenceLayout::A, v));
}

}  // namespace
}  // namespace morvell
