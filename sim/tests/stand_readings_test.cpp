#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "devices/transducer/stand_readings.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

using transducer::ModelTraits;
constexpr uint8_t kWriteEnable = 1, kReadData = 7, kFactoryUnlock = 9, kPreciseData = 47;

// What the device reads of one phase, decoded from the answer bytes.
struct Reading {
  double current = 0, voltage = 0, active = 0, reactive = 0;
  double angle() const { return std::atan2(reactive, active) * 180 / std::numbers::pi; }
};
struct Readings {
  std::array<Reading, 3> phases;
  double frequency = 0;
};

int32_t le(const Bytes& b, size_t at, size_t size, bool isSigned) {
  uint32_t v = 0;
  for (size_t i = 0; i < size; ++i) v |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
  const uint32_t sign = 1u << (8 * size - 1);
  return isSigned && (v & sign) ? static_cast<int32_t>(v) - static_cast<int32_t>(sign << 1) : static_cast<int32_t>(v);
}

// A transducer on the stand, read and written as a test bench would: phases
// by command 7 (mask 0x38, 16-bit words of 1 mA, 0.1 V, 0.1 W, 0.1 var) or,
// on phase-tuning firmware, command 47 (24-bit values of 0.1 mA, 0.01 V,
// 0.01 W, 0.01 var); the frequency from the status block (mask 0x80).
class Bench {
 public:
  Bench(uint8_t variant, uint8_t version, const std::string& device, const std::string& stand)
      : h_("[stand]\n" + stand + "\n[transducer]\naddress = 1\ninput = 3\nstand = on\n" + device + "\nvariant = " +
           std::to_string(variant) + "\nversion = " + std::to_string(version) + "\n"),
        c_(h_.client()), variant_(variant), version_(version) {}

  Harness& harness() { return h_; }
  bool phaseTuning() const { return variant_ == 0x18; }

  Readings read() {
    Readings r;
    if (phaseTuning()) {
      const auto a = parseAnswer(h_.exchange(c_, 1, kPreciseData, params({0x01})));
      EXPECT_EQ(a.data.size(), 36u);
      for (size_t k = 0; k < 3 && a.data.size() == 36; ++k)
        r.phases[k] = {le(a.data, 12 * k, 3, false) * 0.0001, le(a.data, 12 * k + 3, 3, false) * 0.01,
                       le(a.data, 12 * k + 6, 3, true) * 0.01, le(a.data, 12 * k + 9, 3, true) * 0.01};
    } else {
      const auto a = parseAnswer(h_.exchange(c_, 1, kReadData, u32Params(0x38)));
      EXPECT_EQ(a.data.size(), 24u);
      for (size_t k = 0; k < 3 && a.data.size() == 24; ++k)
        r.phases[k] = {le(a.data, 8 * k, 2, false) * 0.001, le(a.data, 8 * k + 2, 2, false) * 0.1,
                       le(a.data, 8 * k + 4, 2, true) * 0.1, le(a.data, 8 * k + 6, 2, true) * 0.1};
    }
    const auto s = parseAnswer(h_.exchange(c_, 1, kReadData, u32Params(0x80)));
    EXPECT_EQ(s.data.size(), 10u);
    const int32_t raw = s.data.size() == 10 ? le(s.data, 0, 2, false) : 0;
    // Early 0x17 firmware counts millihertz, the others periods of 2.4576 MHz.
    if (raw) r.frequency = (variant_ == 0x17 && version_ < 10) ? raw * 0.001 : 2457600.0 / raw;
    return r;
  }

  // Words 0-2 (first half) or 3-4 of a phase group, behind both pre-commands.
  void writeHalf(size_t phase, bool first, const std::array<uint16_t, 5>& words) {
    std::array<uint8_t, kParamCount> p{};
    p[0] = first ? 0x00 : 0xFF;
    const size_t from = first ? 0 : 3, count = first ? 3 : 2;
    for (size_t i = 0; i < count; ++i) {
      p[1 + 2 * i] = static_cast<uint8_t>(words[from + i] & 0xFF);
      p[2 + 2 * i] = static_cast<uint8_t>(words[from + i] >> 8);
    }
    unlocked(static_cast<uint8_t>(14 + phase), p);
  }
  void writeFrequency(uint16_t k) { unlocked(17, params({static_cast<uint8_t>(k & 0xFF), static_cast<uint8_t>(k >> 8)})); }
  void setStand(const std::string& words) {
    std::string error;
    ASSERT_TRUE(h_.sim().stand().setAll(words, error)) << error;
  }

 private:
  void unlocked(uint8_t command, const std::array<uint8_t, kParamCount>& p) {
    h_.exchange(c_, 1, kWriteEnable, params({0xA5}));
    h_.exchange(c_, 1, kFactoryUnlock, u32Params(0x4D6F7276));
    h_.exchange(c_, 1, command, p);
  }

  Harness h_;
  RawClient c_;
  uint8_t variant_, version_;
};

// Within the wire's resolution and the rounding of a word.
void expectNear(double read, double truth, double lsb, const char* what, size_t phase) {
  EXPECT_NEAR(read, truth, 0.0005 * std::abs(truth) + 2 * lsb) << what << " of phase " << "ABC"[phase];
}

void expectStand(const Readings& r, const StandState& s, bool phaseTuning, bool withFrequency = true) {
  const double lsb = phaseTuning ? 0.01 : 0.1;
  for (size_t k = 0; k < 3; ++k) {
    const StandPhase& p = s.phases[k];
    const double a = p.angle * std::numbers::pi / 180;
    expectNear(r.phases[k].current, p.current, phaseTuning ? 0.0001 : 0.001, "current", k);
    expectNear(r.phases[k].voltage, p.voltage, lsb, "voltage", k);
    expectNear(r.phases[k].active, p.voltage * p.current * std::cos(a), lsb, "active power", k);
    expectNear(r.phases[k].reactive, p.voltage * p.current * std::sin(a), lsb, "reactive power", k);
  }
  if (withFrequency) {
    EXPECT_NEAR(r.frequency, s.frequency, 0.005);
  }
}

// A start block: each group [17730, 8160, 8700, 17730, 2263], frequency 0x4000.
constexpr std::array<uint16_t, 5> kStartGroup{17730, 8160, 8700, 17730, 2263};
const char* const kStartBlock =
    "4245E01FFC214245D708" "4245E01FFC214245D708" "4245E01FFC214245D708" "0040000000";
// The same with word 4 = 0: no phase delay on phase-tuning firmware.
const char* const kUndelayedBlock =
    "4245E01FFC2142450000" "4245E01FFC2142450000" "4245E01FFC2142450000" "0040000000";

struct ReadThroughCase {
  const char* name;
  uint8_t variant, version;
  std::string device;
};

// Cases show by their names in the test listing.
void PrintTo(const ReadThroughCase& c, std::ostream* os) { *os << c.name; }

class ReadThrough : public ::testing::TestWithParam<ReadThroughCase> {};

// With true words equal to the block (or as a reference) the device reads the stand.
TEST_P(ReadThrough, ReadsTheStand) {
  const auto& s = GetParam();
  Bench b(s.variant, s.version, s.device, "IA = 5\nIB = 4\nIC = 3.5\nU = 57.7\nangleA = 30\nangleB = -20\nangleC = 60\nf = 49.5");
  expectStand(b.read(), b.harness().sim().stand().state(), b.phaseTuning());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ReadThrough,
    ::testing::Values(
        ReadThroughCase{"Variant17Version9", 0x17, 9,
                        std::string("coefficients = ") + kStartBlock + "\ntrue_coefficients = " + kStartBlock},
        ReadThroughCase{"Variant17Version23", 0x17, 23,
                        std::string("coefficients = ") + kStartBlock + "\ntrue_coefficients = " + kStartBlock},
        ReadThroughCase{"PhaseTuning", 0x18, 23, std::string("coefficients = ") + kUndelayedBlock},
        ReadThroughCase{"Reference", 0x18, 23, "reference = on\ngain_error = 10\nphase_error = 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// One ideal adjustment step — each word scaled by truth ÷ reading after the
// start block was written — makes the device read the stand: range 1 at the
// nominal current, range 2 below 60 % of it, the phase delay on phase-tuning firmware.
class Adjustment : public ::testing::TestWithParam<ReadThroughCase> {};

TEST_P(Adjustment, OneIdealStepConverges) {
  const auto& s = GetParam();
  Bench b(s.variant, s.version, std::string("coefficients = ") + kStartBlock + "\n" + s.device,
          "I = 5\nU = 57.7\nangle = 60\nf = 50");
  std::array<std::array<uint16_t, 5>, 3> block{kStartGroup, kStartGroup, kStartGroup};
  uint16_t k = 0x4000;
  for (size_t p = 0; p < 3; ++p) {  // the start block, as production writes it first
    if (b.phaseTuning()) block[p][4] = 0;
    b.writeHalf(p, true, block[p]);
    b.writeHalf(p, false, block[p]);
  }
  b.writeFrequency(k);
  const auto scaled = [](uint16_t word, double truth, double read) {
    return static_cast<uint16_t>(std::lround(word * truth / read));
  };
  const StandState stand = b.harness().sim().stand().state();
  const double power = 57.7 * 5 * 0.5;

  if (b.phaseTuning()) {
    // The phase pass: the angle read low by φ; word 4 from the delay φ ÷ w.
    const Readings r = b.read();
    const double w = 2 * std::numbers::pi * 50 / 1600;
    for (size_t p = 0; p < 3; ++p) {
      const double phi = 60 - r.phases[p].angle();
      EXPECT_GT(phi, 0.1) << "phase " << "ABC"[p];
      const double d = phi * std::numbers::pi / 180 / w;
      const double c = (1 - 2 * d) * std::cos(w), q = std::sqrt((1 - 2 * d) * (1 - 2 * d) * std::cos(w) * std::cos(w) + 4 * d * (1 - d));
      block[p][4] = static_cast<uint16_t>(-65536 * (1 - d) * (c - q) / 2);
      b.writeHalf(p, false, block[p]);
    }
    const Readings after = b.read();
    for (size_t p = 0; p < 3; ++p) EXPECT_NEAR(after.phases[p].angle(), 60, 0.1) << "phase " << "ABC"[p];
  }

  const Readings r1 = b.read();
  EXPECT_GT(std::abs(r1.phases[0].current / 5 - 1), 0.01);  // the gain error shows before
  for (size_t p = 0; p < 3; ++p) {
    block[p][0] = scaled(block[p][0], 5, r1.phases[p].current);
    block[p][1] = scaled(block[p][1], 57.7, r1.phases[p].voltage);
    block[p][2] = scaled(block[p][2], power, r1.phases[p].active);
    b.writeHalf(p, true, block[p]);
  }
  // Period-counting firmware reads the frequency as true ÷ word.
  b.writeFrequency(static_cast<uint16_t>(std::lround(k * r1.frequency / 50)));
  expectStand(b.read(), stand, b.phaseTuning());

  b.setStand("I=1");
  const Readings r2 = b.read();
  for (size_t p = 0; p < 3; ++p) {
    block[p][3] = scaled(block[p][3], 1, r2.phases[p].current);
    if (!b.phaseTuning()) block[p][4] = scaled(block[p][4], power / 5, r2.phases[p].active);
    b.writeHalf(p, false, block[p]);
  }
  expectStand(b.read(), b.harness().sim().stand().state(), b.phaseTuning());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, Adjustment,
    ::testing::Values(ReadThroughCase{"Variant17Version9", 0x17, 9, "gain_error = 3,-2,1.5\nfreq_error = 1"},
                      ReadThroughCase{"PhaseTuning", 0x18, 23,
                                      "gain_error = 3,-2,1.5\nfreq_error = -1\nphase_error = 0.5,1,2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The phase delay word the adjustment computes for a delay D gives back D.
TEST(PhaseDelay, WordOfADelayGivesItBack) {
  for (double rate : {1600.0, 3200.0}) {
    const double w = 314.1592653589793 / rate;
    for (double d : {0.0, 0.01, 0.1, 0.25, 0.4, 0.5}) {
      const double c = (1 - 2 * d) * std::cos(w);
      const double s = std::sqrt((1 - 2 * d) * (1 - 2 * d) * std::cos(w) * std::cos(w) + 4 * d * (1 - d));
      const double word = -65536 * (1 - d) * (c - s) / 2;
      EXPECT_NEAR(transducer::phaseDelaySamples(word, w), d, 1e-9) << rate << " Hz, D = " << d;
    }
  }
  // 0.5 degrees at 3200 samples a second.
  const double w = 314.1592653589793 / 3200;
  EXPECT_NEAR(transducer::phaseDelaySamples(5328.70, w) * w * 180 / std::numbers::pi, 0.5, 1e-4);
}

struct WordCase {
  const char* name;
  uint8_t variant;
  double current;        // stand current of every phase, A (nominal 5 A)
  size_t phase, word;    // the word set to 0
  double expectCurrent, expectVoltage, expectActive;  // of that phase
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class ZeroWord : public ::testing::TestWithParam<WordCase> {};

// A zero word reads 0; which word a quantity goes with depends on the range and the firmware.
TEST_P(ZeroWord, ReadsItsQuantityAsZero) {
  const auto& s = GetParam();
  transducer::CoefficientBlock block{};
  for (size_t p = 0; p < 3; ++p)
    for (size_t w = 0; w < 5; ++w) transducer::setGroupWord(block, p, w, 20000);
  transducer::setGroupWord(block, s.phase, s.word, 0);
  StandState stand;
  for (auto& p : stand.phases) p = {s.current, 100, 0};
  transducer::Identity id;
  id.variant = s.variant;
  id.inputType = 3;
  const auto r = transducer::coefficientReadings(stand, block, transducer::CoefficientTruth{}, ModelTraits(id));
  // True words follow the block here: the other quantities read the stand.
  const auto& v = r.phases[s.phase];
  EXPECT_DOUBLE_EQ(v.current, s.expectCurrent);
  EXPECT_DOUBLE_EQ(v.voltage, s.expectVoltage);
  EXPECT_NEAR(v.active, s.expectActive, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Words, ZeroWord,
    ::testing::Values(WordCase{"Range1Current", 0x17, 5, 0, 0, 0, 100, 500},
                      WordCase{"Range1IgnoresWord3", 0x17, 5, 1, 3, 5, 100, 500},
                      WordCase{"Range2Current", 0x17, 2, 2, 3, 0, 100, 200},
                      WordCase{"Voltage", 0x17, 5, 1, 1, 5, 0, 500},
                      WordCase{"Range1Power", 0x17, 5, 0, 2, 5, 100, 0},
                      WordCase{"Range2Power", 0x17, 2, 0, 4, 2, 100, 0},
                      WordCase{"Range2PowerOfPhaseTuning", 0x18, 2, 0, 2, 2, 100, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Firmware that counts periods reads the frequency as true word ÷ word, the others as word ÷ true word.
TEST(StandFrequency, FollowsTheWordByTheFirmwaresCount) {
  transducer::CoefficientBlock trueBlock{}, block{};
  trueBlock[31] = 0x40;  // 0x4000
  block[31] = 0x80;      // twice the true word
  transducer::CoefficientTruth truth;
  truth.setTrueBlock(trueBlock);
  const StandState stand;  // 50 Hz
  for (const auto& [variant, hz] : std::initializer_list<std::pair<uint8_t, double>>{{0x17, 25}, {0x20, 100}}) {
    transducer::Identity id;
    id.variant = variant;
    EXPECT_NEAR(transducer::coefficientReadings(stand, block, truth, ModelTraits(id)).frequency, hz, 1e-9);
  }
}

}  // namespace
}  // namespace morvell::sim::test
