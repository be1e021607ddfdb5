// Adjustment passes on the simulated stand: a transducer with hidden gain,
// frequency and phase errors reads the stand within its accuracy after the
// passes, with the reference instrument (or a reference transducer) beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <numbers>

#include "core/fixedpause.h"
#include "core/settingkeys.h"
#include "devicelinetest.h"
#include "production/adjustmentpasses.h"
#include "production/coefficienteditor/coefficientdevice.h"
#include "production/coefficients/coefficienttexts.h"
#include "production/coefficients/startcoefficients.h"

namespace morvell {
namespace {

using testing::DeviceLineTest;

class AdjustmentPasses : public DeviceLineTest {
 protected:
  void SetUp() override {
    DeviceLineTest::SetUp();
    // The previous folder is restored in TearDown, so later tests do not run in the temporary one.
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());  // the adjustment logs go in the working folder
    settings::EnableKVForTest.Write(1);
    settings::EnergyMonitorPort.Write(sim().comPort(2));
    settings::EnergyMonitorPortSpeed.Write(4);
    settings::AllowKV33Reference.Write(1);
  }
  void TearDown() override {
    QDir::setCurrent(previous_);
    DeviceLineTest::TearDown();
  }
  std::string seed() const override {
    return "[stand]\nU = 57.7\nI = 5\nangle = 0\nf = 50\n"
           "[transducer]\naddress = 1\nvariant = 0x17\nversion = 9\ninput = 3\nstand = on\n"
           "gain_error = 3,-2,1.5\nfreq_error = 1\nmoving = off\n"
           "[energomonitor]\nline = 2\nflavour = 3.3\nspeed = 115200\n";
  }
  // Fails the test with the simulator's reason when the stand rejects the words.
  void SetStand(const std::string& words) {
    std::string why;
    ASSERT_TRUE(sim().simulator().stand().setAll(words, why)) << why;
  }
  TCoefficientBlock WriteVerified(const TCoefficientBlock& block) {
    TRecordedPauses pauses;
    // No error is expected. The block is returned unchanged, so a pass's output can be written and
    // kept in one step.
    EXPECT_EQ(WriteAndVerifyCoefficients(handle_, 1, block), std::nullopt);
    return block;
  }
  std::optional<TDeviceAverages> Reading() {
    // The identity is read again for each reading.
    TSensorType identity = Identity(1);
    return ReadDevicePhases(handle_, 1, identity);
  }

  QString previous_;
  std::atomic<bool> stop_{false};
};

TEST_F(AdjustmentPasses, RangesOneAndTwoBringEveryPhaseOntoTheStand) {
  const TSensorType identity = Identity(1);
  TCoefficientBlock block{};
  MakeStartCoefficients(identity, block);
  WriteVerified(block);

  TPassSettings settings = StoredPassSettings(10, 50);
  TAdjustmentPasses passes(handle_, 1, identity, settings, stop_);
  // Range 1 runs with the stand at the seed's 5 A; range 2 then runs with the stand at 1 A.
  const TPassOutcome range1 = passes.AdjustRange1(block);
  ASSERT_EQ(range1.code, kPassOk);
  block = WriteVerified(range1.block);

  SetStand("I=1");
  const TPassOutcome range2 = passes.AdjustRange2(block, 5);
  ASSERT_EQ(range2.code, kPassOk);
  block = WriteVerified(range2.block);

  for (double current : {5.0, 1.0}) {
    SetStand("I=" + std::to_string(current));
    const auto d = Reading();
    ASSERT_TRUE(d);
    for (int p = 0; p < 3; ++p) {
      // The tolerance is half a percent of the stand value: at 1 A the active power must lie
      // within 0.2885 W of 57.7 W, with the stand angle at 0 degrees.
      EXPECT_NEAR(d->Current(p), current, current * 0.005) << "phase " << p << " at " << current;
      EXPECT_NEAR(d->Voltage(p), 57.7, 57.7 * 0.005) << "phase " << p;
      EXPECT_NEAR(d->Active(p), 57.7 * current, 57.7 * current * 0.005) << "phase " << p;
    }
  }
  const auto f = ReadDeviceFrequency(handle_, 1, identity);
  ASSERT_TRUE(f);
  // The seeded frequency error must be gone, leaving the reading within 0.01 Hz of the stand's 50
  // Hz.
  EXPECT_NEAR(*f, 50, 0.01);
  QFile log(QString::fromUtf8(coefficienttexts::kAdjustLog));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  // Both ranges leave their values in the adjustment log in the working folder.
  EXPECT_TRUE(text.contains(QString::fromUtf8(coefficienttexts::kRange1Values)));
  EXPECT_TRUE(text.contains(QString::fromUtf8(coefficienttexts::kRange2Values)));
}

TEST_F(AdjustmentPasses, WithoutAReferenceRangeOneEndsWithTheFrequencyCodeAndItsLine) {
  // This overrides the value set in SetUp, so the passes run without the reference instrument.
  settings::EnableKVForTest.Write(0);
  const TSensorType identity = Identity(1);
  TCoefficientBlock block{};
  MakeStartCoefficients(identity, block);
  WriteVerified(block);
  TAdjustmentPasses passes(handle_, 1, identity, StoredPassSettings(3, 10), stop_);
  EXPECT_EQ(passes.AdjustRange1(block).code, kPassFrequency);
  EXPECT_TRUE(QFile::exists(QString::fromUtf8(coefficienttexts::kErrorLog)));
  // A stopped pass computes nothing.
  stop_ = true;
  EXPECT_EQ(passes.AdjustRange2(block, 5).code, kPassNoDevice);
}

}  // namespace
}  // namespace morvell

namespace morvell {
namespace {

// A phase-tuning transducer with hidden phase errors, and the reference
// transducer of source 2 on the instrument's port.
class PhaseTuningPasses : public DeviceLineTest {
 protected:
  void SetUp() override {
    DeviceLineTest::SetUp();
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    settings::EnableKVForTest.Write(2);
    settings::BuildTemplateDeviceAddress.Write(0);
    settings::EnergyMonitorPort.Write(sim().comPort(2));
  }
  void TearDown() override {
    QDir::setCurrent(previous_);
    DeviceLineTest::TearDown();
  }
  std::string seed() const override {
    // The stand sits at 60 degrees, so the hidden phase errors of 0.5, 1 and 2 degrees show in the
    // angle.
    return "[stand]\nU = 57.7\nI = 5\nangle = 60\nf = 50\n"
           "[transducer]\naddress = 1\nvariant = 0x18\nversion = 5\ninput = 3\nstand = on\n"
           "gain_error = 3,-2,1.5\nphase_error = 0.5,1,2\nmoving = off\n"
           "[transducer]\nline = 2\naddress = 0\nspeed = 19200\nvariant = 0x17\nversion = 9\ninput = 3\nreference = on\nmoving = off\n";
  }
  TCoefficientBlock WriteVerified(const TCoefficientBlock& block) {
    TRecordedPauses pauses;
    EXPECT_EQ(WriteAndVerifyCoefficients(handle_, 1, block), std::nullopt);
    return block;
  }
  QString previous_;
  std::atomic<bool> stop_{false};
};

TEST_F(PhaseTuningPasses, PhaseRangeOneAndRangeTwoWithAReferenceTransducer) {
  const TSensorType identity = Identity(1);
  ASSERT_NE(identity.profileConstant, 0u) << "a phase-tuning transducer";
  TCoefficientBlock block{};
  MakeStartCoefficients(identity, block);
  WriteVerified(block);
  TAdjustmentPasses passes(handle_, 1, identity, StoredPassSettings(5, 20), stop_);
  // The phase pass runs first. Each pass's block is written and verified before the next pass
  // starts from it.
  TPassOutcome out = passes.AdjustPhase(block);
  ASSERT_EQ(out.code, kPassOk);
  block = WriteVerified(out.block);
  out = passes.AdjustRange1(block);
  ASSERT_EQ(out.code, kPassOk);
  block = WriteVerified(out.block);
  std::string why;
  ASSERT_TRUE(sim().simulator().stand().setAll("I=1", why)) << why;
  out = passes.AdjustRange2(block, 5);
  ASSERT_EQ(out.code, kPassOk);
  WriteVerified(out.block);

  ASSERT_TRUE(sim().simulator().stand().setAll("I=5", why)) << why;
  const auto d = ReadDevicePhases(handle_, 1, identity);
  ASSERT_TRUE(d);
  for (int p = 0; p < 3; ++p) {
    EXPECT_NEAR(d->Current(p), 5, 5 * 0.005) << "phase " << p;
    EXPECT_NEAR(d->Voltage(p), 57.7, 57.7 * 0.005) << "phase " << p;
    // The angle is computed from reactive over active power, in degrees. An uncorrected 2-degree
    // error on phase 2 would read 62, outside the 0.1 allowed.
    const double angle = std::atan2(d->Reactive(p), d->Active(p)) * 180 / std::numbers::pi;
    EXPECT_NEAR(angle, 60, 0.1) << "phase " << p;
  }
}

}  // namespace
}  // namespace morvell
