/*
 * Tests RequestAssembler, which turns bytes fed in chunks, each with a timestamp, into decoded
 * requests. It must skip leading noise, reject and count a frame that fails its check, join a
 * frame split across many feeds, and drop a partial frame after a pause longer than its limit.
 */
#include <gtest/gtest.h>

#include "line/request_assembler.h"

namespace morvell::sim {
namespace {

using Clock = RequestAssembler::Clock;

// Builds a valid frame with encodeRequest, setting only address and command.
Bytes frameBytes(uint16_t address, uint8_t command) {
  Request r;
  r.address = address;
  r.command = command;
  const auto f = encodeRequest(r);
  return Bytes(f.begin(), f.end());
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(RequestAssembler, FindsFramesBehindNoiseAndAfterACorruptedFrame) {
  Bytes corrupted = frameBytes(3, 8);
  // Flipping one byte of the middle frame makes it fail its check, so it yields no request and
  // rejectedFrames becomes 1, while the frame after it still decodes.
  corrupted[10] ^= 0xFF;
  const Bytes stream = join({{0x00, 0x05, 0x13, 0x05}, frameBytes(1, 8), corrupted, frameBytes(2, 7)});

  RequestAssembler a;
  const auto got = a.feed(stream, Clock::now());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].address, 1);
  EXPECT_EQ(got[1].address, 2);
  EXPECT_EQ(got[1].command, 7);
  EXPECT_EQ(a.rejectedFrames(), 1u);
}

TEST(RequestAssembler, JoinsAFrameThatArrivesInPieces) {
  const Bytes f = frameBytes(5, 3);
  RequestAssembler a;
  const auto t = Clock::now();
  for (size_t i = 0; i + 1 < f.size(); ++i) EXPECT_TRUE(a.feed(std::span(&f[i], 1), t).empty());
  const auto got = a.feed(std::span(&f.back(), 1), t);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].address, 5);
}

TEST(RequestAssembler, APauseInsideAFrameDropsWhatCameBefore) {
  const Bytes f = frameBytes(5, 3);
  RequestAssembler a(std::chrono::milliseconds(100));
  const auto t = Clock::now();
  EXPECT_TRUE(a.feed(std::span(f.data(), 9), t).empty());
  // With a 100 ms limit, the second half arriving a second later drops the first 9 bytes, so
  // neither half forms a frame; a whole frame at that same time then decodes.
  EXPECT_TRUE(a.feed(std::span(f.data() + 9, 9), t + std::chrono::seconds(1)).empty());
  EXPECT_EQ(a.feed(f, t + std::chrono::seconds(1)).size(), 1u);
}

}  // namespace
}  // namespace morvell::sim
