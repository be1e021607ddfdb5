/*
 * Tests the io4710 framing: buildAnswer splits data into a 16-byte header holding up to 10 data
 * bytes, full 16-byte packets of 14 data bytes each, and a shorter end packet for the rest, every
 * piece closed by a two-byte CRC. encodeRequest is checked against one fixed 18-byte frame, and
 * decodeRequest must reject a frame with any single byte altered.
 */
#include <gtest/gtest.h>

#include "crc.h"
#include "line/answer.h"
#include "line/request.h"

namespace morvell::sim {
namespace {

struct Shape {
  size_t data;
  size_t fullPackets;
  // Total bytes of the end packet, data plus its two CRC bytes.
  size_t endPacketSize;  // 0: none
};

class AnswerShape : public ::testing::TestWithParam<Shape> {};

TEST_P(AnswerShape, SegmentsIntoHeaderPacketsAndEndPacket) {
  const Shape s = GetParam();
  Bytes data(s.data);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i + 1);
  const AnswerPieces a = buildAnswer(0x0105, data);

  EXPECT_EQ(a.start, (Bytes{0x05, 0x64}));
  ASSERT_EQ(a.header.size(), 16u);
  EXPECT_EQ(a.header[0], s.data + 4);
  // The address 0x0105 is stored low byte first.
  EXPECT_EQ(a.header[2], 0x05);
  EXPECT_EQ(a.header[3], 0x01);
  // The CRC covers the first 14 header bytes and sits in the last two.
  EXPECT_TRUE(io4710::crcMatches(a.header.data(), 14));

  const size_t pieces = s.fullPackets + (s.endPacketSize ? 1 : 0);
  ASSERT_EQ(a.packets.size(), pieces);
  EXPECT_EQ(a.hasEndPacket, s.endPacketSize != 0);
  for (size_t i = 0; i < a.packets.size(); ++i) {
    const bool last = i + 1 == a.packets.size();
    EXPECT_EQ(a.packets[i].size(), last && s.endPacketSize ? s.endPacketSize : 16u);
    EXPECT_TRUE(io4710::crcMatches(a.packets[i].data(), a.packets[i].size() - 2));
  }

  // The data come back in order from header and packets.
  Bytes back(a.header.begin() + 4, a.header.begin() + 4 + std::min<size_t>(s.data, 10));
  // Each packet contributes everything but its two CRC bytes.
  for (const auto& p : a.packets) back.insert(back.end(), p.begin(), p.end() - 2);
  EXPECT_EQ(back, data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnswerShape,
                         ::testing::Values(Shape{0, 0, 0}, Shape{9, 0, 0}, Shape{10, 0, 0}, Shape{11, 0, 3},
                                           Shape{24, 1, 0}, Shape{25, 1, 3}, Shape{38, 2, 0},
                                           Shape{227, 15, 9}));

TEST(RequestFrame, BroadcastIdentifyHasTheKnownBytes) {
  Request r;
  r.address = kBroadcastAddress;
  r.command = 8;
  const auto frame = encodeRequest(r);
  const std::array<uint8_t, 18> expected{0x05, 0x64, 0x00, 0x00, 0xFF, 0x00, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x62, 0xE3};
  EXPECT_EQ(frame, expected);
  const auto decoded = decodeRequest(frame);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->address, kBroadcastAddress);
  EXPECT_EQ(decoded->command, 8);
}

TEST(RequestFrame, AnyCorruptedByteMakesTheFrameInvalid) {
  Request r;
  r.address = 5;
  r.command = 7;
  r.params = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const auto good = encodeRequest(r);
  for (size_t i = 0; i < good.size(); ++i) {
    auto bad = good;
    // The flipped bit has to be caught in every byte, the start bytes and CRC bytes included.
    bad[i] ^= 0x10;
    EXPECT_FALSE(decodeRequest(bad)) << "byte " << i;
  }
}

}  // namespace
}  // namespace morvell::sim
