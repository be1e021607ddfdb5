// Conversions between raw device values and engineering values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "io4710.h"

namespace {

// Builds an identity with only model, variant and version set; every other field stays zeroed.
TSensorType device(uint16_t model, uint8_t variant, uint8_t version) {
  TSensorType r{};
  r.model = model;
  r.variant = variant;
  r.version = version;
  return r;
}

// Each check tests one fixed divisor: current by 1000, voltage by 10, the 05 current by 10000 and
// voltage by 100, active, reactive and magazine power by 10, and the 05 powers by 100.
TEST(Scale, PlainFactors) {
  EXPECT_DOUBLE_EQ(datGetTrueCurrent(1500), 1.5);
  EXPECT_DOUBLE_EQ(datGetTrueVoltage(2200), 220.0);
  EXPECT_DOUBLE_EQ(datGetTrueCurrent05(15000), 1.5);
  EXPECT_DOUBLE_EQ(datGetTrueVoltage05(22000), 220.0);
  EXPECT_DOUBLE_EQ(datGetTruePowerActive(-1100), -110.0);
  EXPECT_DOUBLE_EQ(datGetTruePowerReactive(50), 5.0);
  EXPECT_DOUBLE_EQ(datGetTrueMagazinePower(7), 0.7);
  EXPECT_DOUBLE_EQ(datGetTruePowerActive05(-1100), -11.0);
  EXPECT_DOUBLE_EQ(datGetTruePowerReactive05(100), 1.0);
}

// Sums scale by 0.01 for variant 18, for variant 05 from version 20 on, and for model 0517. Every
// other identity here uses 0.1, so version 19 of variant 05 falls back to 0.1.
TEST(Scale, SumsByModel) {
  struct Case {
    const char* name;
    TSensorType identity;
    double factor;
  };
  const std::vector<Case> cases = {
      {"variant 18", device(0x4710, 0x18, 0), 0.01},   {"variant 05 from 20", device(0x4710, 0x05, 20), 0.01},
      {"variant 05 below 20", device(0x4710, 0x05, 19), 0.1}, {"model 0517", device(0x0517, 0x21, 0), 0.01},
      {"variant 17", device(0x4710, 0x17, 40), 0.1},   {"variant 04", device(0x4710, 0x04, 40), 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(datGetTruePowerActiveSum(-12345, &c.identity), -12345 * c.factor);
    EXPECT_DOUBLE_EQ(datGetTruePowerReactiveSum(12345, &c.identity), 12345 * c.factor);
    EXPECT_DOUBLE_EQ(datGetTrueS(12345, &c.identity), 12345 * c.factor);
  }
}

// The period cases fit 2457600 divided by the raw value: 49152 gives 50 Hz and 40960 gives 60 Hz.
// Variant 17 below version 10 reads the raw value as millihertz. Variants 20 and 16 and a zero
// period give 0. Only the low 16 bits count, so 0x1C000 acts as 0xC000.
TEST(Scale, FrequencyByVariant) {
  struct Case {
    const char* name;
    TSensorType identity;
    uint32_t raw;
    double hz;
  };
  const std::vector<Case> cases = {
      {"variant 05 period", device(0x4710, 0x05, 20), 49152, 50.0},
      {"variant 17 version 9 in mHz", device(0x4710, 0x17, 9), 49152, 49.152},
      {"variant 17 version 10 period", device(0x4710, 0x17, 10), 49152, 50.0},
      {"variant 00", device(0x4710, 0x00, 0), 49152, 50.0},
      {"variant 03", device(0x4710, 0x03, 0), 40960, 60.0},
      {"variant 04", device(0x4710, 0x04, 0), 49152, 50.0},
      {"variant 06", device(0x4710, 0x06, 0), 49152, 50.0},
      {"variant 18", device(0x4710, 0x18, 0), 49152, 50.0},
      {"variant 21", device(0x0517, 0x21, 0), 49152, 50.0},
      {"variant 20", device(0x4710, 0x20, 0), 49152, 0.0},
      {"variant 16", device(0x4710, 0x16, 0), 49152, 0.0},
      {"zero period", device(0x4710, 0x05, 0), 0, 0.0},
      {"zero period, variant 17 version 9", device(0x4710, 0x17, 9), 0, 0.0},
      {"only 16 bits count", device(0x4710, 0x05, 0), 0x1C000, 50.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(datGetTrueFreq(c.raw, &c.identity), c.hz) << c.name;
  // A null identity yields 0.
  EXPECT_EQ(datGetTrueFreq(49152, nullptr), 0.0);
}

TEST(Scale, AnalogCurrent) {
  struct Case {
    uint32_t raw;
    int32_t variant, kind;
    double mA;
  };
  const std::vector<Case> cases = {
      {3654, 0x03, 0, 3654 / 183.7308},
      {3654, 0x00, 0, 3654 / 183.7308},
      {3654, 0x04, 20, 3654 / 183.7308},  // the kind counts only for variant 17
      {3654, 0x17, 20, 3654 / 45.674 * 0.25},
      {3654, 0x17, 5, 3654 / 182.7 * 0.25},
      {3654, 0x17, 7, 0.0},
      {3654, 0x17, 0, 0.0},
      {3654, 0x05, 0, 0.0},
      {3654, 0x18, 20, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(datGetTrueAnalogCurrent(c.raw, c.variant, c.kind), c.mA, 1e-9) << c.variant << "/" << c.kind;
  EXPECT_NEAR(datGetTrueAnalogCurrent(3654, 0x03, 0), 19.887, 0.001);
  EXPECT_NEAR(datGetTrueAnalogCurrent(3654, 0x17, 20), 20.0, 0.001);
}

TEST(Scale, AnalogCurrentBack) {
  struct Case {
    double mA;
    int32_t variant, kind, raw;
  };
  const std::vector<Case> cases = {
      {20.0, 0x17, 20, 3653},  // 20 x 45.674 x 4 = 3653.92, truncated
      {5.0, 0x17, 5, 3654},    {5.0, 0x17, 3, 0},     {10.0, 0x03, 0, 1837},
      {10.0, 0x17, 0, 10000},  {10.0, 0x05, 0, 0},    {-1.5, 0x04, 0, -275},
  };
  for (const Case& c : cases)
    EXPECT_EQ(datGetUnRealAnalogCurrent(c.mA, c.variant, c.kind), c.raw) << c.mA << " " << c.variant << "/" << c.kind;
}

// datGetCos divides the signed low 16 bits by 1000, so 0xFE0C (-500) gives -0.5. datGetCosFi takes
// raw values: 1100/10 W over (1000/1000 A × 2200/10 V) is 0.5, and 0xFBB4 is -1100. Zero current
// or voltage returns 0 instead of dividing by zero.
TEST(Scale, PowerFactor) {
  EXPECT_DOUBLE_EQ(datGetCos(500), 0.5);
  EXPECT_DOUBLE_EQ(datGetCos(0xFE0C), -0.5);  // the low 16 bits are signed
  EXPECT_DOUBLE_EQ(datGetCosFi(1000, 2200, 1100), 0.5);
  EXPECT_DOUBLE_EQ(datGetCosFi(1000, 2200, 0xFBB4), -0.5);
  EXPECT_EQ(datGetCosFi(0, 2200, 1100), 0.0);
  EXPECT_EQ(datGetCosFi(1000, 0, 1100), 0.0);
  // datGetCosFi2 takes decoded values: 100 / (2 × 100) = 0.5.
  EXPECT_DOUBLE_EQ(datGetCosFi2(2.0, 100.0, 100.0), 0.5);
  EXPECT_EQ(datGetCosFi2(0.0, 100.0, 100.0), 0.0);
  EXPECT_EQ(datGetCosFi2(2.0, 0.0, 100.0), 0.0);
}

// Conversion back truncates toward zero: 1.9999 A × 1000 is 1999.9, stored as 1999, and 220.05 V ×
// 10 is 2200.5, stored as 2200.
TEST(Scale, BackToRaw) {
  EXPECT_EQ(datGetUnRealCurrent(1.9999), 1999);
  EXPECT_EQ(datGetUnRealCurrent(-1.9999), -1999);
  EXPECT_EQ(datGetUnRealVoltage(220.05), 2200);
  EXPECT_EQ(datGetUnRealPower(-110.0), -1100);
}

// Results outside the int32 range saturate at its ends, infinities included, and NaN becomes 0.
TEST(Scale, BackToRawClampsWhatDoesNotFit) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(datGetUnRealCurrent(1e12), kMax);
  EXPECT_EQ(datGetUnRealCurrent(-1e12), kMin);
  EXPECT_EQ(datGetUnRealVoltage(inf), kMax);
  EXPECT_EQ(datGetUnRealPower(-inf), kMin);
  EXPECT_EQ(datGetUnRealPower(nan), 0);
  EXPECT_EQ(datGetUnRealAnalogCurrent(inf, 0x03, 0), kMax);
  EXPECT_EQ(datGetUnRealAnalogCurrent(nan, 0x17, 20), 0);
}

// For variant 17, a current sample of 32768 stands for √2 × 10 when the input current is 5. A
// voltage sample of 512 stands for √2 × 122 when the input voltage is 100.
TEST(Scale, CurveSamples) {
  TSensorType identity = device(0x4710, 0x17, 20);
  identity.inputCurrent = 5;
  identity.inputVoltage = 100;
  EXPECT_DOUBLE_EQ(datGetTrueCurrentForCurve(16384, &identity), 16384 * std::sqrt(2.0) * 10.0 / 32768.0);
  // Samples are signed 16-bit, so 0xC000 is -16384.
  EXPECT_DOUBLE_EQ(datGetTrueCurrentForCurve(0xC000, &identity), -16384 * std::sqrt(2.0) * 10.0 / 32768.0);
  EXPECT_DOUBLE_EQ(datGetTrueVoltageForCurve(256, &identity), 256 * std::sqrt(2.0) * 122.0 / 512.0);
  identity.variant = 0x18;
  // Variant 18 passes samples through unchanged, and a null identity gives 0.
  EXPECT_DOUBLE_EQ(datGetTrueCurrentForCurve(-1234, &identity), -1234.0);
  EXPECT_DOUBLE_EQ(datGetTrueVoltageForCurve(4321, &identity), 4321.0);
  EXPECT_EQ(datGetTrueCurrentForCurve(100, nullptr), 0.0);
  // 0x8000 and 0x18001 both report range 2, while 0x7FFF reports range 1.
  EXPECT_EQ(datGetRangeForCurveValue(0x8000), 2);
  EXPECT_EQ(datGetRangeForCurveValue(0x7FFF), 1);
  EXPECT_EQ(datGetRangeForCurveValue(0x18001), 2);
}

}  // namespace
