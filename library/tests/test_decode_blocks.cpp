// Decoding of the raw blocks of the read-data answer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "io4710.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian writers, matching the byte order of the device's blocks.
void put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// One 8-byte phase block: current in mA, voltage in tenths of a volt, then signed active and
// reactive power in tenths. For example, 2200 decodes to 220.0 and -100 to -10.0.
void phase(Bytes& b, uint16_t mA, uint16_t decivolts, int16_t p, int16_t q) {
  put16(b, mA);
  put16(b, decivolts);
  put16(b, static_cast<uint16_t>(p));
  put16(b, static_cast<uint16_t>(q));
}
// A 10-byte zero block. 1000 decodes to 100.0 V and the fourth value, 1500, to 1.5 A, as
// expectZero checks.
void zeroBlock(Bytes& b) {
  put16(b, 1000);
  put16(b, 1001);
  put16(b, 1002);
  put16(b, 1500);
  put16(b, 1003);
}

TSensorType device(uint16_t model, uint8_t variant, uint8_t version) {
  TSensorType r{};
  r.model = model;
  r.variant = variant;
  r.version = version;
  return r;
}

void expectPhase(const TRealPhase& p, double i, double u, double active, double reactive) {
  EXPECT_DOUBLE_EQ(+p.current, i);
  EXPECT_DOUBLE_EQ(+p.voltage, u);
  EXPECT_DOUBLE_EQ(+p.active, active);
  EXPECT_DOUBLE_EQ(+p.reactive, reactive);
}

void expectZero(const TRealZeroData& z) {
  EXPECT_DOUBLE_EQ(+z.voltage1, 100.0);
  EXPECT_DOUBLE_EQ(+z.voltage2, 100.1);
  EXPECT_DOUBLE_EQ(+z.voltage3, 100.2);
  EXPECT_DOUBLE_EQ(+z.current, 1.5);
  EXPECT_DOUBLE_EQ(+z.voltage4, 100.3);
}

TEST(DecodeBlocks, SixPhaseBlocks) {
  Bytes raw;
  for (int k = 0; k < 6; ++k) phase(raw, static_cast<uint16_t>(1000 + k), 2200, static_cast<int16_t>(-100 * k), 55);
  TRealPhase out[6];
  const TSensorType id = device(0x4710, 0x17, 20);
  // Mask 0x3F asks for six phase blocks. They are decoded back to back into six TRealPhase; for
  // example, 1000 + k mA becomes (1000 + k) * 0.001 A.
  ASSERT_EQ(datGetTrueData(out, raw.data(), 0x3F, &id), 1);
  for (int k = 0; k < 6; ++k) expectPhase(out[k], (1000 + k) * 0.001, 220.0, -10.0 * k, 5.5);
}

TEST(DecodeBlocks, EnergiesStatusAndFixedData) {
  Bytes raw;
  for (uint8_t k = 0; k < 24; ++k) raw.push_back(static_cast<uint8_t>(0xA0 + k));  // energies
  put16(raw, 49152);                                                               // period count
  for (uint8_t b : {0x05, 0x11, 0x22, 0x33, 0x44}) raw.push_back(b);
  put16(raw, 3654);  // analog current, unaligned at offset 7
  raw.push_back(0x81);  // error byte
  put32(raw, 478685077);  // fixation time
  phase(raw, 1000, 2200, 1100, -200);
  phase(raw, 2000, 2300, 2200, -300);
  phase(raw, 3000, 2400, 3300, -400);
  for (uint32_t v : {1u, 0x10000u, 0xFFFFFFFFu, 42u}) put32(raw, v);
  // 24 energy bytes, a 10-byte status and a 44-byte fixation block (time, three phases, four
  // 32-bit values) make 78.
  ASSERT_EQ(raw.size(), 78u);

#pragma pack(push, 1)
  struct {
    uint8_t energies[24];
    TRealStatus status;
    TRealFixData fix;
  } out;
#pragma pack(pop)
  static_assert(sizeof out == 162);
  const TSensorType id = device(0x4710, 0x05, 20);
  // Mask 0x1C0 selects energies, status and fixation. Energies are copied raw, and the period
  // count 49152 reads back as 50.0 Hz.
  ASSERT_EQ(datGetTrueData(&out, raw.data(), 0x1C0, &id), 1);

  EXPECT_EQ(0, std::memcmp(out.energies, raw.data(), 24));
  const TRealStatus status = out.status;
  EXPECT_DOUBLE_EQ(+status.frequency, 50.0);
  EXPECT_EQ(+status.state[0], 0x05);
  EXPECT_EQ(+status.state[4], 0x44);
  EXPECT_DOUBLE_EQ(+status.analogCurrent, 3654 / 183.7308);  // plain scale whatever the variant
  EXPECT_EQ(+status.error, 0x81);
  const TRealFixData fix = out.fix;
  EXPECT_EQ(+fix.time, 478685077u);
  expectPhase(fix.phase[0], 1.0, 220.0, 110.0, -20.0);
  expectPhase(fix.phase[2], 3.0, 240.0, 330.0, -40.0);
  EXPECT_EQ(+fix.value[0], 1u);
  EXPECT_EQ(+fix.value[1], 0x10000u);
  EXPECT_EQ(+fix.value[2], 0xFFFFFFFFu);
  EXPECT_EQ(+fix.value[3], 42u);
}

TEST(DecodeBlocks, AnalogAndZeroData) {
  Bytes raw;
  put16(raw, 1837);
  zeroBlock(raw);
#pragma pack(push, 1)
  struct {
    double analog;
    TRealZeroData zero;
  } out;
#pragma pack(pop)
  const TSensorType id = device(0x4710, 0x04, 1);
  // Mask 0x8200 selects the analog value, decoded as 1837 / 183.7308 into a double, followed by
  // the zero block.
  ASSERT_EQ(datGetTrueData(&out, raw.data(), 0x8200, &id), 1);
  EXPECT_DOUBLE_EQ(+out.analog, 1837 / 183.7308);
  const TRealZeroData zero = out.zero;
  expectZero(zero);
}

// A block the program decodes, read together with a later decoded block, is
// skipped by the size the device sends, so the later block is decoded right.
TEST(DecodeBlocks, ProgramBlocksAreSkippedBySize) {
  struct Case {
    const char* name;
    TSensorType identity;
    uint32_t mask;
    size_t skipped;
  };
  // Bit 0x8000 is the zero block, and 0x0400, 0x2000, 0x0800 and 0x4000 are program blocks. The
  // program blocks' sizes depend on model, variant and version: the same 0x2000 is 4 bytes at
  // version 22 but 6 at version 23.
  const std::vector<Case> cases = {
      {"timestamp, 4 bytes", device(0x4710, 0x04, 30), 0x8400, 4},
      {"timestamp, 5 bytes", device(0x4710, 0x18, 1), 0x8400, 5},
      {"two 16-bit values", device(0x4710, 0x17, 22), 0xA000, 4},
      {"two 24-bit values", device(0x4710, 0x17, 23), 0xA000, 6},
      {"all program blocks before", device(0x0517, 0x21, 1), 0xEC00, 5 + 2 + 6 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes raw;
    phase(raw, 1000, 2200, 1100, -200);
    raw.insert(raw.end(), c.skipped, 0xEE);
    zeroBlock(raw);
    // The raw data, a phase block, then filler, then the zero block, must be exactly as long as
    // _datGetDataSize says for this identity.
    ASSERT_EQ(raw.size(), static_cast<size_t>(_datGetDataSize(c.mask | 1, &c.identity)));
#pragma pack(push, 1)
    struct {
      TRealPhase phase;
      TRealZeroData zero;
      uint8_t tail[8];
    } out;
#pragma pack(pop)
    // The 0x5A fill shows that nothing is written past the phase and zero outputs.
    std::memset(&out, 0x5A, sizeof out);
    ASSERT_EQ(datGetTrueData(&out, raw.data(), c.mask | 1, &c.identity), 1);
    const TRealPhase p = out.phase;
    expectPhase(p, 1.0, 220.0, 110.0, -20.0);
    const TRealZeroData zero = out.zero;
    expectZero(zero);
    for (uint8_t b : out.tail) EXPECT_EQ(b, 0x5A);  // skipped blocks take no room
  }
}

TEST(DecodeBlocks, ZeroDataDecoders) {
  Bytes raw;
  zeroBlock(raw);
  TRealZeroData a{}, b{};
  ASSERT_EQ(_datGetTrueZeroData(&a, raw.data()), 1);
  // Both zero-data decoders must produce byte-identical results from the same block.
  ASSERT_EQ(_datGetTrueIntegrZeroData(&b, raw.data()), 1);
  expectZero(a);
  EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
}

TEST(DecodeBlocks, MissingArgumentsAreRefused) {
  const uint8_t raw[64] = {};
  uint8_t out[256];
  const TSensorType id = device(0x4710, 0x17, 1);
  // errClear returns the last error, 6 here. Each missing pointer, whether identity, output or raw
  // data, returns 0 before anything is decoded.
  errClear();
  EXPECT_EQ(datGetTrueData(out, raw, 0x80, nullptr), 0);
  EXPECT_EQ(errClear(), 6);
  EXPECT_EQ(datGetTrueData(nullptr, raw, 0x80, &id), 0);
  EXPECT_EQ(datGetTrueData(out, nullptr, 0x80, &id), 0);
  EXPECT_EQ(_datGetTrueZeroData(nullptr, raw), 0);
  EXPECT_EQ(errClear(), 6);
}

}  // namespace
