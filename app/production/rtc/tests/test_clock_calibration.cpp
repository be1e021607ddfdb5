// The clock calibration on the simulated line: the records, the eight
// measurements with the frequency meter, the rates read back, a generator of
// another type, and the bench measurement on the printer port's status line.
#include <gtest/gtest.h>

#include "core/fixedpause.h"
#include "devicelinetest.h"
#include "production/productiontexts.h"
#include "production/rtc/printerclock.h"
#include "production/rtc/rtccalibration.h"
#include "production/tests/transducerseed.h"

#include <cmath>

namespace morvell {
namespace {

using testing::DeviceLineTest;

// Worked record: 1200 × 65535 + 34 = 78642034, which sits 51192 below the constant.
TEST(CalibrationRecords, ValuesCaptionLinesOrderAndPlausibility) {
  EXPECT_EQ(CalibrationCaption(78693226),
            QString::fromUtf8(servicetexts::kCaptionStart) + "78693226 ] Hex [ 4B0C36A ]");
  const auto r = MakeCalibrationRecord(3, 1200, 34, 78693226);
  EXPECT_EQ(r.value, 78642034);
  EXPECT_EQ(r.deviation, -51192);
  EXPECT_EQ(CalibrationLine(r), " 3;1200;34;78642034;-51192");
  // Against 100 the absolute deviations are 10, 10 and 5, so calibrator 2 sorts first and the tie
  // keeps 0 ahead of 1.
  std::vector<TCalibrationRecord> records{MakeCalibrationRecord(0, 0, 110, 100), MakeCalibrationRecord(1, 0, 90, 100),
                                          MakeCalibrationRecord(2, 0, 95, 100)};
  SortCalibrationRecords(records);
  EXPECT_EQ(records[0].calibrator, 2);
  EXPECT_EQ(records[1].calibrator, 0);  // equal deviations keep their order
  const double c = 78693226;
  const double limit = c * 0.0005787037037037037;
  // A value of 0 is off by the whole constant, which is far beyond the limit.
  EXPECT_TRUE(PlausibleChoice(MakeCalibrationRecord(0, 0, 0, 0) /* value 0 */, c) == false);
  TCalibrationRecord atLimit;
  // A value 0.1 % inside the limit passes, and one 0.1 % outside it fails.
  atLimit.value = c - limit * 0.999;
  EXPECT_TRUE(PlausibleChoice(atLimit, c));
  atLimit.value = c + limit * 1.001;
  EXPECT_FALSE(PlausibleChoice(atLimit, c));
}

class ClockCalibration : public DeviceLineTest {
 protected:
  // Seeds transducer 1 with a ppm rate for each of the eight calibrators and calibrator 7 in use.
  // It also seeds transducer 2 and an RK3791 meter.
  std::string seed() const override {
    return Transducer(1, "0x17", 9) + "calibrator_ppm = -40,-25,-9,3,18,33,47,60\ncalibrator = 7\n" +
           Transducer(2, "0x17", 12) + "[rk3791]\n";
  }
  TRtcRun Run(TRtcPreparation& p, std::vector<TRtcEvent>* events = nullptr) {
    // When the events pointer is null, every event is dropped.
    TRtcCalibration calibration(handle_, 1, stop_, [events](const TRtcEvent& e) {
      if (events) events->push_back(e);
    });
    p = calibration.Prepare();
    // If either device is missing, no run happens, and the empty TRtcRun reads as not completed.
    if (!p.Found()) return {};
    return calibration.Run(78693226, p.switched);
  }
  std::atomic<bool> stop_{false};
  TRecordedPauses pauses_;
};

TEST_F(ClockCalibration, EightMeasurementsChooseTheCalibratorNearestTheConstant) {
  TRtcPreparation p;
  std::vector<TRtcEvent> events;
  const TRtcRun run = Run(p, &events);
  ASSERT_TRUE(p.Found());
  ASSERT_TRUE(run.completed);
  EXPECT_EQ(run.records.size(), 8u);
  ASSERT_TRUE(run.selected);
  // Calibrator 3's seeded rate, 3 ppm, has the smallest magnitude of the eight. The simulated
  // clock then runs at that rate, which shows the selection reached the device.
  EXPECT_EQ(*run.selected, 3);
  double ppm = 0;
  sim().withTransducer(1, [&](auto& t) { ppm = t.clock().ratePpm(); });
  EXPECT_EQ(ppm, 3);
  // Only two messages appear: the prompt to switch to the generator and, at the end, the prompt to
  // switch back.
  EXPECT_EQ(service_.MessageTexts(), (QStringList{QString::fromUtf8(servicetexts::kSwitchToGenerator),
                                                  QString::fromUtf8(servicetexts::kSwitchToSensor)}));
  int lines = 0;
  for (const auto& e : events) lines += e.kind == TRtcEvent::Line;
  // One Line event is emitted per measured calibrator.
  EXPECT_EQ(lines, 8);
  // Each measurement waits its 20 s, in slices.
  int waited = 0;
  for (int ms : pauses_.Pauses()) waited += ms;
  EXPECT_GE(waited, 8 * 20000);
}

TEST_F(ClockCalibration, AnInvalidMeasurementStopsAndAsksToSwitchBack) {
  std::string why;
  // Marks the meter's readings invalid, so the first measurement ends the run; the switch-back
  // prompt still follows the not-valid message.
  sim().line().configureDevice(0x80, "valid", "off", why);
  TRtcPreparation p;
  const TRtcRun run = Run(p);
  EXPECT_FALSE(run.completed);
  EXPECT_EQ(service_.MessageTexts(), (QStringList{QString::fromUtf8(servicetexts::kSwitchToGenerator),
                                                  QString::fromUtf8(servicetexts::kNotValid),
                                                  QString::fromUtf8(servicetexts::kSwitchToSensor)}));
}

TEST_F(ClockCalibration, RateBytesAreReadBackAndCompared) {
  EXPECT_EQ(WriteCalibrationRates(handle_, 2, 0x12, 0x34), TRatesResult::Ok);
  // The fault alters the stored rates once, so the read-back no longer matches the 0x12, 0x35 that
  // was written.
  sim().injectFault(2, "alter-write field=calibration_rates once");
  EXPECT_EQ(WriteCalibrationRates(handle_, 2, 0x12, 0x35), TRatesResult::Differ);
  EXPECT_EQ(RatesResultText(TRatesResult::Differ), QString::fromUtf8(servicetexts::kRatesDiffer));
  TSensorType s{};
  s.variant = 0x17;
  s.version = 9;
  // Variant 0x17 below version 10 calibrates with calibrators and from version 10 with rate bytes;
  // variant 0x06 is unsupported.
  EXPECT_EQ(RtcCalibrationForm(s), TRtcForm::Calibrators);
  s.version = 10;
  EXPECT_EQ(RtcCalibrationForm(s), TRtcForm::RateBytes);
  s.variant = 0x06;
  EXPECT_EQ(RtcCalibrationForm(s), TRtcForm::Unsupported);
}

class GeneratorOfAnotherType : public DeviceLineTest {
 protected:
  // A meter of another type sits at 0x80, the address Prepare looks at.
  std::string seed() const override { return Transducer(1, "0x17", 9) + "[rk3741]\naddress = 0x80\n"; }
};

TEST_F(GeneratorOfAnotherType, LeavesTheWindowUnopenedWithoutAMessage) {
  std::atomic<bool> stop{false};
  TRecordedPauses pauses;
  // The event callback is empty, so only the message service is checked.
  TRtcCalibration calibration(handle_, 1, stop, {});
  const TRtcPreparation p = calibration.Prepare();
  // The device at 0x80 is not an RK3791, yet the switch-back prompt still follows because the
  // switch had already been asked for.
  EXPECT_FALSE(p.Found());
  // Only the prompts to switch and to switch back.
  EXPECT_EQ(service_.MessageTexts(), (QStringList{QString::fromUtf8(servicetexts::kSwitchToGenerator),
                                                  QString::fromUtf8(servicetexts::kSwitchToSensor)}));
}


// A square wave of `hz` on the clock line, read every `step` seconds of a fake clock.
class TSquareWave final : public TEdgeSource {
 public:
  TSquareWave(double hz, double step) : hz_(hz), step_(step) {}
  // Each read advances the fake clock by one step. The line is high during the first half of every
  // period, and at 0 Hz it stays low, so no edge ever appears.
  std::optional<bool> Level() override {
    now_ += step_;
    if (hz_ == 0) return false;
    return std::fmod(now_ * hz_, 1.0) < 0.5;
  }
  double Now() override { return now_; }

 private:
  double hz_, step_, now_ = 0;
};

class PrinterClock : public DeviceLineTest {
 protected:
  std::string seed() const override { return Transducer(1, "0x17", 9); }
};

TEST_F(PrinterClock, SevenCalibratorsTimedOnTheStatusLine) {
  TRecordedPauses pauses;
  std::atomic<bool> stop{false};
  // 4096 Hz is read 16 times a period, giving 8 high and 8 low samples per cycle.
  TSquareWave wave(4096, 1.0 / (4096 * 16));
  QStringList lines;
  EXPECT_EQ(MeasurePrinterClock(handle_, 1, wave, stop, [&](const QString& l) { lines << l; }), TPrinterClockEnd::Done);
  ASSERT_EQ(lines.size(), 7);
  const QStringList fields = lines[6].split(';');
  // The seventh line belongs to calibrator 6.
  EXPECT_EQ(fields[0], " 6");
  EXPECT_EQ(fields[1], "65536");
  // Field 2 is close to 65535 / 4096 ≈ 15.99976. Field 4 is the percentage by which 65536 divided
  // by that value (about 4096.0625) exceeds 4096, which comes to about 0.0015.
  EXPECT_NEAR(fields[2].toDouble(), 65535.0 / 4096, 1e-3);
  EXPECT_NEAR(fields[4].toDouble(), (65536 / (65535.0 / 4096) - 4096) * 100 / 4096, 1e-2);
  // 65536 / 16 = 4096 exactly, so the deviation is 0.
  EXPECT_EQ(PrinterClockLine(0, 16), " 0;65536;16;4096;0");
}

TEST_F(PrinterClock, ASilentLineOrAStopEndsTheMeasurement) {
  TRecordedPauses pauses;
  std::atomic<bool> stop{false};
  TSquareWave silent(0, 0.001);
  // A dead line ends with NoEdge within 1.5 s of fake time.
  EXPECT_EQ(MeasurePrinterClock(handle_, 1, silent, stop, [](const QString&) {}), TPrinterClockEnd::NoEdge);
  EXPECT_LE(silent.Now(), 1.5);
  EXPECT_FALSE(PrinterClockEndText(TPrinterClockEnd::NoEdge).isEmpty());
  // A stop set before the start ends the measurement at once with Stopped, even on a live wave.
  stop = true;
  TSquareWave wave(4096, 1.0 / (4096 * 16));
  EXPECT_EQ(MeasurePrinterClock(handle_, 1, wave, stop, [](const QString&) {}), TPrinterClockEnd::Stopped);
}


}  // namespace
}  // namespace morvell
