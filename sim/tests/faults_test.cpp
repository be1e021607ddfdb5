/*
 * Tests the faults that damage a transducer's answers to read-data requests. Each parameterised
 * case injects a once-fault, checks the damaged answer, and then expects the next answer to be
 * whole and valid again. Separate tests cover always mode, stall, disconnect, ignore-writes and
 * babble, and fault parsing and description. Every read asks for mask 0xC0, so the undamaged
 * answer has a known size and layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "crc.h"
#include "devices/transducer/transducer.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

// Read-data command code; each request below sends it with the kMask parameter.
constexpr uint8_t kReadData = 7;
// Energies and status: 34 data bytes, so the answer has a header (10), one
// data packet (14) and an end packet (10): 2 + 16 + 16 + 12 bytes.
constexpr uint32_t kMask = 0xC0;
// Full size of the undamaged answer: 2 + 16 + 16 + 12 = 46.
constexpr size_t kAnswerSize = 46;

// Whether each of the three pieces of an answer passes its CRC check.
struct Pieces {
  bool headerCrc, packetCrc, endCrc;
};

// Checks 14 bytes from offset 2, 14 bytes from 18 and 10 bytes from 34; offset shifts all three
// for answers with leading bytes.
Pieces crcs(const Bytes& b, size_t offset = 0) {
  const uint8_t* p = b.data() + offset;
  return {io4710::crcMatches(p + 2, 14), io4710::crcMatches(p + 18, 14), io4710::crcMatches(p + 34, 10)};
}

struct FaultCase {
  const char* fault;
  std::function<void(const Bytes&)> check;
};

class FaultSeenByRawClient : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultSeenByRawClient, OnceThenClean) {
  const auto p = GetParam();
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  std::string error;
  // Each case's fault text gets " once" appended, so the fault is used up by a single answer.
  ASSERT_TRUE(h.line().injectFault(1, *parseFault(std::string(p.fault) + " once", error)));
  {
    SCOPED_TRACE(p.fault);
    p.check(h.exchange(c, 1, kReadData, u32Params(kMask)));
  }
  // After the once-fault, the answer must be full size and valid.
  const Bytes next = h.exchange(c, 1, kReadData, u32Params(kMask));
  EXPECT_EQ(next.size(), kAnswerSize);
  EXPECT_TRUE(parseAnswer(next).valid) << "a once-fault must be gone after one answer";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultSeenByRawClient,
    ::testing::Values(
        FaultCase{"silence", [](const Bytes& b) { EXPECT_TRUE(b.empty()); }},
        FaultCase{"garbage",
                  [](const Bytes& b) {
                    // Garbage without options puts five bytes in front of the answer, and the
                    // parser still finds the valid answer behind them.
                    ASSERT_EQ(b.size(), kAnswerSize + 5);
                    EXPECT_EQ(Bytes(b.begin(), b.begin() + 5), (Bytes{0x00, 0x05, 0x13, 0xFF, 0x05}));
                    EXPECT_TRUE(parseAnswer(b).valid);
                  }},
        FaultCase{"garbage bytes=05,05,AA",
                  [](const Bytes& b) {
                    // The bytes option replaces the default prefix.
                    ASSERT_EQ(b.size(), kAnswerSize + 3);
                    EXPECT_EQ(Bytes(b.begin(), b.begin() + 3), (Bytes{0x05, 0x05, 0xAA}));
                  }},
        FaultCase{"crc-header",
                  [](const Bytes& b) {
                    ASSERT_EQ(b.size(), kAnswerSize);
                    const auto c = crcs(b);
                    EXPECT_FALSE(c.headerCrc);
                    EXPECT_TRUE(c.packetCrc);
                    EXPECT_TRUE(c.endCrc);
                  }},
        FaultCase{"crc-packet",
                  [](const Bytes& b) {
                    ASSERT_EQ(b.size(), kAnswerSize);
                    const auto c = crcs(b);
                    EXPECT_TRUE(c.headerCrc);
                    EXPECT_FALSE(c.packetCrc);
                    EXPECT_TRUE(c.endCrc);
                  }},
        FaultCase{"crc-end",
                  [](const Bytes& b) {
                    ASSERT_EQ(b.size(), kAnswerSize);
                    const auto c = crcs(b);
                    EXPECT_TRUE(c.headerCrc);
                    EXPECT_TRUE(c.packetCrc);
                    EXPECT_FALSE(c.endCrc);
                  }},
        FaultCase{"short",
                  [](const Bytes& b) {
                    // A plain short fault cuts the answer somewhere after the first 18 bytes and
                    // before its end; cut=5 fixes the length at 5.
                    EXPECT_GT(b.size(), 18u);
                    EXPECT_LT(b.size(), kAnswerSize);
                  }},
        FaultCase{"short cut=5", [](const Bytes& b) { EXPECT_EQ(b.size(), 5u); }},
        FaultCase{"wrong-length",
                  [](const Bytes& b) {
                    ASSERT_EQ(b.size(), kAnswerSize);
                    // The length byte at offset 2 normally holds 34 + 4 = 38; the header CRC still
                    // matches, so only the length is wrong.
                    EXPECT_NE(b[2], 34 + 4);
                    EXPECT_TRUE(crcs(b).headerCrc);
                  }},
        FaultCase{"wrong-length length=20",
                  [](const Bytes& b) {
                    ASSERT_EQ(b.size(), kAnswerSize);
                    EXPECT_EQ(b[2], 20);
                    EXPECT_TRUE(crcs(b).headerCrc);
                  }}));

TEST(Faults, AlwaysKeepsFailing) {
  Harness h("[transducer]\naddress = 1\nfault = crc-header always\n");
  auto c = h.client();
  // An always-fault damages every answer, checked here three times in a row.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(crcs(h.exchange(c, 1, kReadData, u32Params(kMask))).headerCrc);
}

TEST(Faults, StallPausesAfterTheHeaderThenSendsTheRest) {
  Harness h("[transducer]\naddress = 1\nfault = stall ms=1500\n");
  auto c = h.client();
  // The first 18 bytes arrive, then the line stays quiet past the 400 ms wait; the rest arrives
  // within ten seconds and completes a valid answer.
  c.send(1, kReadData, u32Params(kMask));
  const Bytes first = c.readUntilQuiet(std::chrono::milliseconds(400));
  EXPECT_EQ(first.size(), 18u);
  const Bytes rest = c.read(kAnswerSize - first.size(), std::chrono::seconds(10));
  Bytes all = first;
  all.insert(all.end(), rest.begin(), rest.end());
  EXPECT_TRUE(parseAnswer(all).valid);
}

TEST(Faults, DisconnectBreaksTheAnswerAndTakesTheDeviceOffTheLine) {
  Harness h("[transducer]\naddress = 1\nfault = disconnect ms=60000\n");
  auto c = h.client();
  // The first answer stops after 10 bytes; after that, no device hears the next request until
  // clearFaults puts the device back.
  EXPECT_EQ(h.exchange(c, 1, kReadData, u32Params(kMask)).size(), 10u);
  EXPECT_TRUE(h.exchange(c, 1, kReadData, u32Params(kMask)).empty());
  EXPECT_EQ(h.lastRequest().heardBy, 0);
  ASSERT_TRUE(h.line().clearFaults(1));
  EXPECT_TRUE(parseAnswer(h.exchange(c, 1, kReadData, u32Params(kMask))).valid);
}

TEST(Faults, IgnoredWritesChangeNothingAndSayNothing) {
  Harness h("[transducer]\naddress = 1\nfault = ignore-writes once\n");
  auto c = h.client();
  h.exchange(c, 1, 1, params({0xA5}));
  // This write would move the device to address 9; while ignored, it goes unanswered and the
  // device stays at 1.
  EXPECT_TRUE(h.exchange(c, 1, 2, params({1, 0, 9, 0})).empty());
  EXPECT_EQ(h.lastRequest().writesIgnored, 1);
  EXPECT_TRUE(h.line().withDevice(1, [](Device&) {}));
  // The pre-command left the once-fault alone; the write used it up, so the next write goes through.
  h.exchange(c, 1, 1, params({0xA5}));
  h.exchange(c, 1, 2, params({1, 0, 9, 0}));
  // The second write goes through, so the device now answers at address 9.
  EXPECT_TRUE(h.line().withDevice(9, [](Device&) {}));
}

TEST(Faults, BabbleFillsTheLineWithoutEverSendingTheStart) {
  Harness h("[transducer]\naddress = 1\nfault = babble ms=300\n");
  auto c = h.client();
  // The device sends only 0xAA bytes, more of them than a whole answer, and the next request gets
  // a valid answer.
  const Bytes b = h.exchange(c, 1, kReadData, u32Params(kMask));
  EXPECT_GT(b.size(), kAnswerSize);
  EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](uint8_t x) { return x == 0xAA; }));
  EXPECT_TRUE(parseAnswer(h.exchange(c, 1, kReadData, u32Params(kMask))).valid);
}

TEST(Faults, ParseRejectsUnknownKindsAndOptions) {
  std::string error;
  // An unknown kind, a non-numeric ms value, non-hex bytes and an option the kind does not take
  // must each be rejected.
  EXPECT_FALSE(parseFault("melt once", error));
  EXPECT_FALSE(parseFault("stall ms=abc", error));
  EXPECT_FALSE(parseFault("garbage bytes=GG", error));
  EXPECT_FALSE(parseFault("short speed=3", error));
  const auto f = parseFault("garbage always bytes=05,64,00", error);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->mode, FaultMode::Always);
  // describeFault gives back the same text that was parsed.
  EXPECT_EQ(describeFault(*f), "garbage always bytes=05,64,00");
}

}  // namespace
}  // namespace morvell::sim::test
