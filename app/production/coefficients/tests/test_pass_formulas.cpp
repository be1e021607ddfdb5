// What the adjustment passes compute from averaged readings, as tables.
#include <gtest/gtest.h>

#include <cmath>

#include "coefficienttexts.h"
#include "passformulas.h"

namespace morvell {
namespace {

// Input current 5 and voltage 60; the sampling rate goes into profileConstant, and 0 means the
// transducer is not phase-tuning.
TSensorType Identity(uint8_t variant, uint8_t phases, uint32_t samplingRate = 0) {
  TSensorType s{};
  s.model = IO_MODEL_4710;
  s.variant = variant;
  s.inputCurrent = 5;
  s.inputVoltage = 60;
  s.phaseCount = phases;
  s.profileConstant = samplingRate;
  return s;
}

// Every phase reads `i`, `u`, `p`, `q`; the frequency `f`.
TDeviceAverages Device(double i, double u, double p, double q, double f) {
  TDeviceAverages d;
  for (int k = 0; k < 3; ++k) {
    d.v[static_cast<size_t>(4 * k)] = i;
    d.v[static_cast<size_t>(4 * k + 1)] = u;
    d.v[static_cast<size_t>(4 * k + 2)] = p;
    d.v[static_cast<size_t>(4 * k + 3)] = q;
  }
  // Index 12 holds the frequency.
  d.v[12] = f;
  return d;
}

// Sets every group word to `word` and the frequency word separately; the pulse word and byte stay
// zero.
TCoefficientBlock Block(uint16_t word, uint16_t frequency) {
  TCoefficientBlock b{};
  for (int g = 0; g < 3; ++g)
    for (int w = 0; w < 5; ++w) SetGroupWord(b, g, w, word);
  SetBlockWord(b, kFrequencyCoefficientAt, frequency);
  return b;
}

// The same power goes to every phase and the kind is 3. A count of 0 makes a pass fail with code
// 4.
TReferenceAverages Reference(double i, double u, double p, double angle, double f, double count = 10) {
  TReferenceAverages r;
  r.current = i;
  r.voltage = u;
  r.power = {p, p, p};
  r.angle = angle;
  r.frequency = f;
  r.count = count;
  r.kind = 3;
  return r;
}

TEST(PassFormulas, RoundingTestsAndThePhaseDelay) {
  EXPECT_EQ(RoundUpHalf(10.2), 11);
  EXPECT_EQ(RoundUpHalf(10.6), 12);
  // Each row gives the phase count, the expected voltage, the A, B and C voltages (indexes 1, 5
  // and 9) and whether the test passes. 53.9 lies below 54, a two-phase device fails on C at 66.1
  // while B at 0 is ignored, and a one-phase device ignores B and C.
  const struct {
    int phases;
    double expected, a, b, c;
    bool passes;
  } voltage[] = {{3, 60, 54, 66, 60, true}, {3, 60, 53.9, 60, 60, false}, {2, 60, 60, 0, 66.1, false},
                 {2, 60, 60, 0, 60, true},  {1, 60, 60, 0, 0, true}};
  for (const auto& c : voltage) {
    TDeviceAverages d = Device(5, 0, 300, 0, 50);
    d.v[1] = c.a;
    d.v[5] = c.b;
    d.v[9] = c.c;
    EXPECT_EQ(VoltageTest(d, c.expected, c.phases), c.passes) << c.phases << " " << c.a << " " << c.b << " " << c.c;
  }
  TDeviceAverages twoPhase = Device(5, 60, 300, 0, 50);
  // Index 4 is phase B's current, so the zero fails only a three-phase device.
  twoPhase.v[4] = 0;  // phase B of a two-phase device
  EXPECT_TRUE(ZeroTest(twoPhase, 2));
  EXPECT_FALSE(ZeroTest(twoPhase, 3));

  std::vector<std::string> messages;
  EXPECT_EQ(PhaseDelayCoefficient(0, 0.1, &messages), 0);
  EXPECT_EQ(messages, std::vector<std::string>{coefficienttexts::kDZero});
  // The rate of 3200 gives w ≈ 0.0982, and a 0.5° delay then gives about 5328.70.
  const double w = 314.1592653589793 / 3200;
  EXPECT_NEAR(PhaseDelayCoefficient(0.5 * 3.141592653589793 / 180 / w, w), 5328.70, 0.01);
}

TEST(PassFormulas, RangeOneByTable) {
  // Every word is 10000 and the frequency word is 0x4000 = 16384.
  const auto block = Block(10000, 0x4000);
  // Expected phase A and B current words and frequency word. Reading 4.9 gives 10205 and 16221.
  // The period-flag variant 0x17 with exact ratios gives 10001 and 16549. Two phases leave B at 0.
  // Device current 0.5 gives 100000, which overflows to code 6, and a reference current that is
  // not a number also ends in code 6.
  const struct {
    const char* name;
    TSensorType id;
    TDeviceAverages device;
    std::optional<TReferenceAverages> reference;
    int code;
    uint16_t a0, b0, frequency;
  } cases[] = {
      {"scales by the reference", Identity(0x20, 3), Device(4.9, 57, 280, 0, 50.5), Reference(5, 57.7, 288.5, 0, 50), kPassOk,
       static_cast<uint16_t>(std::ceil(10000 * 5 / 4.9 + 0.5)), static_cast<uint16_t>(std::ceil(10000 * 5 / 4.9 + 0.5)),
       static_cast<uint16_t>(std::trunc(0x4000 * 50 / 50.5))},
      // ceil(x + 0.5) rounds an exact ratio one up.
      {"period flag", Identity(0x17, 3), Device(5, 57.7, 288.5, 0, 50.5), Reference(5, 57.7, 288.5, 0, 50), kPassOk, 10001, 10001,
       static_cast<uint16_t>(std::ceil(0x4000 / (50 / 50.5) + 0.5))},
      {"two phases clear B", Identity(0x20, 2), Device(5, 57.7, 288.5, 0, 50), Reference(5, 57.7, 288.5, 0, 50), kPassOk, 10001, 0,
       0x4000},
      {"no reference: frequency code", Identity(0x20, 3), Device(5, 60, 300, 0, 50), std::nullopt, kPassFrequency, 0, 0, 0},
      {"period flag and no reference frequency", Identity(0x17, 3), Device(5, 60, 300, 0, 50), Reference(5, 60, 300, 0, 0),
       kPassFrequency, 0, 0, 0},
      {"device frequency 0", Identity(0x20, 3), Device(5, 57.7, 288.5, 0, 0), Reference(5, 57.7, 288.5, 0, 50), kPassFrequency, 0,
       0, 0},
      {"no reference readings", Identity(0x20, 3), Device(5, 57.7, 288.5, 0, 50), Reference(5, 57.7, 288.5, 0, 50, 0),
       kPassNoReference, 0, 0, 0},
      {"zero current", Identity(0x20, 3), Device(0, 57.7, 288.5, 0, 50), Reference(5, 57.7, 288.5, 0, 50), kPassZeroTest, 0, 0, 0},
      {"wrong voltage", Identity(0x20, 3), Device(5, 40, 288.5, 0, 50), Reference(5, 57.7, 288.5, 0, 50), kPassVoltageTest, 0, 0,
       0},
      {"overflow", Identity(0x20, 3), Device(0.5, 57.7, 288.5, 0, 50), Reference(5, 57.7, 288.5, 0, 50), kPassOutOfRange, 0, 0, 0},
      {"not a number", Identity(0x20, 3), Device(5, 57.7, 288.5, 0, 50), Reference(NAN, 57.7, 288.5, 0, 50), kPassOutOfRange, 0,
       0, 0},
  };
  // Only frequency and out-of-range failures are expected to leave exactly one error log line; the
  // other failure codes are not checked for log lines.
  for (const auto& c : cases) {
    const TPassOutcome out = ComputeRange1(block, c.id, c.device, c.reference);
    EXPECT_EQ(out.code, c.code) << c.name;
    if (c.code != kPassOk) {
      if (c.code == kPassFrequency || c.code == kPassOutOfRange) {
        EXPECT_EQ(out.errorLog.size(), 1u) << c.name;
      }
      continue;
    }
    EXPECT_EQ(GroupWord(out.block, 0, kCurrent1), c.a0) << c.name;
    EXPECT_EQ(GroupWord(out.block, 1, kCurrent1), c.b0) << c.name;
    EXPECT_EQ(BlockWord(out.block, kFrequencyCoefficientAt), c.frequency) << c.name;
  }
  // The log line names the reference values.
  const TPassOutcome logged = ComputeRange1(block, Identity(0x20, 3), Device(5, 57.7, 288.5, 0, 50), Reference(5, 57.7, 288.5, 60, 50));
  // The non-period path adds no second line, so the adjustment log has exactly one entry.
  ASSERT_EQ(logged.adjustLog.size(), 1u);
  EXPECT_EQ(logged.adjustLog[0], std::string(coefficienttexts::kRange1Values) + "57.7 I:5 Pa:288.5 Freq:50 Arc:60");
}

TEST(PassFormulas, RangeTwoAndThePhasePass) {
  const auto block = Block(10000, 0x4000);
  // Without a reference: the powers are the current times each phase's voltage.
  TPassOutcome out = ComputeRange2(block, Identity(0x20, 3), Device(1.02, 60, 59, 0, 50), std::nullopt, 5);
  // Divisor 5 turns input current 5 into 1, and each phase's power becomes 1 × 60. Word 3 becomes
  // trunc(10000 / 1.02) = 9803 and word 4 becomes trunc(60/59 × 10000) = 10169.
  EXPECT_EQ(out.code, kPassOk);
  EXPECT_EQ(GroupWord(out.block, 0, kCurrent2), static_cast<uint16_t>(std::trunc(1.0 / 1.02 * 10000)));
  EXPECT_EQ(GroupWord(out.block, 0, kPower2), static_cast<uint16_t>(std::trunc(60.0 / 59 * 10000)));
  // Divisor 0 counts as 1; a phase-tuning device keeps word 4.
  out = ComputeRange2(block, Identity(0x18, 1, 3200), Device(5, 60, 300, 0, 50), std::nullopt, 0);
  EXPECT_EQ(out.code, kPassOk);
  // The phase-tuning device keeps word 4 at 10000, and with one phase group C's range-2 current
  // word is zeroed.
  EXPECT_EQ(GroupWord(out.block, 0, kPower2), 10000);
  EXPECT_EQ(GroupWord(out.block, 2, kCurrent2), 0);

  // Phase pass: the device sees 59.5 degrees where the reference sees 60.
  const double p = 288.5 * std::cos(59.5 * 3.141592653589793 / 180), q = 288.5 * std::sin(59.5 * 3.141592653589793 / 180);
  // Device angle 59.5° against reference 60° gives phi = 0.5°, so word 4 should come out near
  // 5328.7.
  out = ComputePhase(block, Identity(0x18, 3, 3200), Device(5, 57.7, p, q, 50), Reference(5, 57.7, 288.5, 60, 50));
  EXPECT_EQ(out.code, kPassOk);
  EXPECT_NEAR(GroupWord(out.block, 0, kPower2), 5328.7, 1.0);
  // Without a reference the angle is 60 degrees; a device ahead of it gives a negative coefficient.
  const double q2 = 288.5 * std::sin(61 * 3.141592653589793 / 180), p2 = 288.5 * std::cos(61 * 3.141592653589793 / 180);
  out = ComputePhase(block, Identity(0x18, 3, 3200), Device(5, 60, p2, q2, 50), std::nullopt);
  EXPECT_EQ(out.code, kPassOk);  // phi < 0: coefficient 0
  // Without a reference the angle is 60°, so a device at 61° gives phi = −1°, which yields
  // coefficient 0 and code 0.
  EXPECT_EQ(GroupWord(out.block, 0, kPower2), 0);
  out = ComputePhase(block, Identity(0x18, 3, 3200), Device(5, 60, p, q, 50), Reference(5, 60, 300, 200, 50));
  // Reference angle 200° gives phi = 140.5° and a delay of about 25 samples. The square root's
  // argument goes negative, and the result that is not a number is rejected with code 6.
  EXPECT_EQ(out.code, kPassOutOfRange);  // a delay beyond what the formula takes
}

}  // namespace
}  // namespace morvell
