/*
 * Exercises the read-data command of simulated transducers through a Harness, which builds devices
 * from seed text, sends a request from a client with exchange and hands back the raw answer for
 * parseAnswer to decode. A parameterised suite checks the answer size for each mask and model, and
 * single tests check the measured values, the empty phase B of two-phase inputs, the clear byte of
 * the status block, the time and phases frozen by the fix command, and the counter reset. The size
 * suite shares one Harness across all its cases, built in SetUpTestSuite and released in
 * TearDownTestSuite.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "line/bytes.h"

namespace morvell::sim::test {
namespace {

// The read command takes a 32-bit block mask; the fix command takes a 32-bit time and gets no
// answer.
constexpr uint8_t kReadData = 7, kFixData = 22;

// Eight transducers at addresses 1 to 8 that differ in variant, version and, for address 6, model,
// so each size case picks a model by its address; address 7 has no version line.
constexpr const char* kModels = R"(
[transducer]
address = 1
variant = 0x17
version = 22
[transducer]
address = 2
variant = 0x17
version = 23
[transducer]
address = 3
variant = 0x18
version = 5
[transducer]
address = 4
variant = 0x05
version = 20
[transducer]
address = 5
variant = 0x05
version = 19
[transducer]
address = 6
model = 0x0517
variant = 0x21
[transducer]
address = 7
variant = 0x03
[transducer]
address = 8
variant = 0x04
version = 30
)";

// One expected answer: the data length for a mask sent to an address of kModels.
struct SizeCase {
  uint16_t address;
  uint32_t mask;
  size_t size;
};

// Lets gtest name a failing case by address, hex mask and expected size instead of printing raw
// bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << "address " << c.address << " mask 0x" << std::hex << c.mask << std::dec << " -> " << c.size;
}

class ReadDataSize : public ::testing::TestWithParam<SizeCase> {
 protected:
  // A single Harness serves every parameter, so all cases read the same eight devices.
  static void SetUpTestSuite() { harness_ = std::make_unique<Harness>(kModels); }
  static void TearDownTestSuite() { harness_.reset(); }
  static std::unique_ptr<Harness> harness_;
};
std::unique_ptr<Harness> ReadDataSize::harness_;

TEST_P(ReadDataSize, AnswerHasTheSizeOfTheModel) {
  const auto p = GetParam();
  auto c = harness_->client();
  const auto a = parseAnswer(harness_->exchange(c, p.address, kReadData, u32Params(p.mask)));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.data.size(), p.size);
  // The answer's length field counts 4 bytes beyond the data; a 48-byte answer to mask 0x3F has
  // length 52.
  EXPECT_EQ(a.length, p.size + 4);
}

// Sizes add up block by block: 0xFEFFF sets every bit up to 0x80000 except 0x1000, and address 3
// reads 181 bytes against 178 at address 1, one more for the 5-byte timestamp and two more for the
// 24-bit summed powers.
INSTANTIATE_TEST_SUITE_P(
    Masks, ReadDataSize,
    ::testing::Values(
        // plain blocks, the same on every model
        SizeCase{1, 0x3F, 48}, SizeCase{1, 0x1C0, 78}, SizeCase{1, 0x100, 44}, SizeCase{1, 0x200, 2},
        SizeCase{1, 0x800, 2}, SizeCase{1, 0x4000, 4}, SizeCase{1, 0x8000, 10}, SizeCase{1, 0x10000, 10},
        SizeCase{1, 0x20000, 4}, SizeCase{1, 0x40000, 4}, SizeCase{6, 0x80000, 8}, SizeCase{1, 0x80000, 8},
        // an empty mask still reads the first phase block
        SizeCase{1, 0, 8},
        // device timestamp: 5 bytes on 0x18, 0x05 from version 20 and model 0x0517
        SizeCase{1, 0x400, 4}, SizeCase{3, 0x400, 5}, SizeCase{4, 0x400, 5}, SizeCase{5, 0x400, 4},
        SizeCase{6, 0x400, 5}, SizeCase{8, 0x400, 4},
        // summed powers: 24-bit on 0x18, 0x05, 0x17 from version 23 and model 0x0517
        SizeCase{1, 0x2000, 4}, SizeCase{2, 0x2000, 6}, SizeCase{3, 0x2000, 6}, SizeCase{5, 0x2000, 6},
        SizeCase{6, 0x2000, 6}, SizeCase{8, 0x2000, 4},
        // setpoint block by setpoint type
        SizeCase{7, 0x1000, 23}, SizeCase{8, 0x1000, 46}, SizeCase{1, 0x1000, 46},
        // everything but the setpoints at once
        SizeCase{3, 0xFEFFF, 181}, SizeCase{1, 0xFEFFF, 178}));

TEST(ReadData, MeasurementsAreThoseOfTheWorkingPoint) {
  Harness h("[transducer]\naddress = 1\ninput = 5\nload = 0.5\npower_factor = 0.8\nfrequency = 50\n");
  auto c = h.client();
  // Three 8-byte phase blocks and the 10-byte status block make 34 bytes.
  const auto a = parseAnswer(h.exchange(c, 1, kReadData, u32Params(0x87)));  // phases A-C and status
  ASSERT_TRUE(a.valid);
  ASSERT_EQ(a.data.size(), 34u);
  for (int phase = 0; phase < 3; ++phase) {
    // Each phase block holds four 16-bit words: current in 1 mA, voltage in 0.1 V, then signed
    // active power in 0.1 W and reactive power in 0.1 var.
    const uint8_t* p = a.data.data() + 8 * phase;
    const double amps = getU16(p) * 0.001, volts = getU16(p + 2) * 0.1;
    const double watts = static_cast<int16_t>(getU16(p + 4)) * 0.1, vars = static_cast<int16_t>(getU16(p + 6)) * 0.1;
    EXPECT_NEAR(amps, 2.5, 0.1) << "phase " << phase;
    EXPECT_NEAR(volts, 220, 2) << "phase " << phase;
    // Active power over apparent power must give back the seeded power factor, and reactive power
    // must stay positive.
    EXPECT_NEAR(watts / (amps * volts), 0.8, 0.02) << "phase " << phase;
    EXPECT_GT(vars, 0) << "phase " << phase;
  }
  // The status block starts at byte 24 with a period count: 50 Hz reads as 2457600 / 50 = 49152.
  EXPECT_NEAR(2457600.0 / getU16(a.data.data() + 24), 50.0, 0.05);
}

TEST(ReadData, TwoPhaseInputBoardsLeavePhaseBEmpty) {
  Harness h("[transducer]\naddress = 1\ninput = 4\n");
  auto c = h.client();
  const auto a = parseAnswer(h.exchange(c, 1, kReadData, u32Params(0x7)));
  ASSERT_TRUE(a.valid);
  EXPECT_NEAR(getU16(a.data.data() + 2) * 0.1, 100, 1);
  // Phase B fills data bytes 8 to 15 and must be all zero, while phases A and C still read about
  // 100 V at bytes 2 and 18.
  EXPECT_EQ(Bytes(a.data.begin() + 8, a.data.begin() + 16), Bytes(8, 0));
  EXPECT_NEAR(getU16(a.data.data() + 18) * 0.1, 100, 1);
}

TEST(ReadData, ByteEightClearsTheTelecontrolLatchAndTheErrorByte) {
  Harness h("[transducer]\naddress = 1\ntu_latch = 0x0F\nerror_byte = 0x21\n");
  auto c = h.client();
  // Each read returns the status block as it stood before its own clear, so a clear shows only on
  // the next read: 0x01 clears the telecontrol latch at byte 6 and 0x02 the error byte at byte 9.
  auto status = [&](uint8_t clear) { return parseAnswer(h.exchange(c, 1, kReadData, u32Params(0x80, clear))).data; };
  auto s = status(0x01);  // reads, then clears the latch
  EXPECT_EQ(s[6], 0x0F);
  EXPECT_EQ(s[9], 0x21);
  s = status(0x02);
  EXPECT_EQ(s[6], 0x00);
  EXPECT_EQ(s[9], 0x21);
  s = status(0);
  EXPECT_EQ(s[6], 0x00);
  EXPECT_EQ(s[9], 0x00);
}

TEST(ReadData, FixDataFreezesTimeAndPhases) {
  Harness h("[transducer]\naddress = 1\nenergy_wh = 5000\n");
  auto c = h.client();
  // The frozen time comes back unchanged in the first four bytes of the 0x100 block, with phase A
  // current at byte 4.
  EXPECT_TRUE(h.exchange(c, 1, kFixData, u32Params(478685077)).empty());
  const auto a = parseAnswer(h.exchange(c, 1, kReadData, u32Params(0x100)));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(getU32(a.data.data()), 478685077u);
  EXPECT_NEAR(getU16(a.data.data() + 4) * 0.001, 2.5, 0.1);
  EXPECT_GE(getU32(a.data.data() + 28), 50000u);  // 0.1 Wh steps
}

TEST(ReadData, CountersResetOnlyWithTheResetPassword) {
  Harness h("[transducer]\naddress = 1\nenergy_wh = 5000\npassword1 = 0x1234\n");
  auto c = h.client();
  auto counters = [&] {
    const auto a = parseAnswer(h.exchange(c, 1, kReadData, u32Params(0x40)));
    EXPECT_TRUE(a.valid);
    return getU32(a.data.data());
  };
  EXPECT_GE(counters(), 50000u);
  // A wrong password, 0x1235, must leave the 0x40 counter at or above the seeded 50000; only
  // password1's value 0x1234 brings it lower.
  h.exchange(c, 1, 19, u32Params(0x1235));
  EXPECT_GE(counters(), 50000u);
  h.exchange(c, 1, 19, u32Params(0x1234));
  EXPECT_LT(counters(), 50000u);
}

}  // namespace
}  // namespace morvell::sim::test
