// The production service operations on the simulated line: the firmware
// checksum check, the configuration reset, the protocol selection and the
// clock calibration with the frequency meter.
#include <gtest/gtest.h>

#include "core/fixedpause.h"
#include "devicelinetest.h"
#include "production/checksumcheck.h"
#include "production/printerclock.h"

#include <cmath>
#include "production/libraryfirmware.h"
#include "production/productiontexts.h"
#include "production/protocolselection.h"
#include "production/rtccalibration.h"
#include "production/sensorconfigreset.h"

namespace morvell {
namespace {

using testing::DeviceLineTest;

// Builds one "[transducer]" seed section; by default metrology_crc is 0 and model is 0x4710. For
// example, Transducer(3, "0x06", 12, 0x1234) gives address 3, variant 0x06, version 12 and
// "metrology_crc = 4660", because std::to_string writes the number in decimal.
std::string Transducer(int address, const char* variant, int version, uint32_t metrologyCrc = 0, const char* model = "0x4710") {
  return "[transducer]\naddress = " + std::to_string(address) + "\nmodel = " + model + "\nvariant = " + variant +
         "\nversion = " + std::to_string(version) + "\nmetrology_crc = " + std::to_string(metrologyCrc) + "\n";
}

class ChecksumCheck : public DeviceLineTest {
 protected:
  std::string seed() const override {
    // Seeds five transducers and two rk3758 devices at addresses 6 and 7. Address 4 is model
    // 0x0517 and is checked against its own library checksum, address 5 keeps the default crc 0,
    // and address 9 is left out on purpose.
    return Transducer(1, "0x05", 19, LibraryFirmware(IO_FW_CHECKSUM_05)) +
           Transducer(2, "0x05", 20, LibraryFirmware(IO_FW_CHECKSUM_05)) + Transducer(3, "0x06", 12, 0x1234) +
           Transducer(4, "0x21", 5, LibraryFirmware(IO_FW_CHECKSUM_517), "0x0517") + Transducer(5, "0x17", 23) +
           "[rk3758]\naddress = 6\nsoftware = 7\nmetrology_crc = " + std::to_string(LibraryFirmware(IO_FW_CHECKSUM_3758)) +
           "\n[rk3758]\naddress = 7\nsoftware = 8\nmetrology_crc = " + std::to_string(LibraryFirmware(IO_FW_CHECKSUM_3758)) + "\n";
  }
};

// The table pairs each address with its expected code. Addresses 1 and 2 carry the same library
// checksum and variant but differ in version (19 against 20), and the same holds for the rk3758
// pair with software 7 against 8, so one gets kUnsupported and the other kOk. Address 3's 0x1234
// gives kWrong, and address 9, which has no seeded section, gives kNoType.
TEST_F(ChecksumCheck, EachKindAgainstItsExpectedChecksum) {
  const struct {
    int address;
    int code;
  } cases[] = {{1, TCheckCalcCRC::kUnsupported}, {2, TCheckCalcCRC::kOk}, {3, TCheckCalcCRC::kWrong}, {4, TCheckCalcCRC::kOk},
               {5, TCheckCalcCRC::kUnsupported}, {6, TCheckCalcCRC::kUnsupported}, {7, TCheckCalcCRC::kOk},
               {9, TCheckCalcCRC::kNoType}};
  for (const auto& c : cases) {
    TCheckCalcCRC check(handle_, c.address);
    EXPECT_EQ(check.Run(), c.code) << c.address;
    // Passed is expected to be true exactly when the code's numeric value is 0 or 2, which ties
    // Passed to those two result codes.
    EXPECT_EQ(check.Passed(), c.code == 0 || c.code == 2) << c.address;
  }
  // A fresh check on address 3 runs again so that its Text can be read after Run; the expected
  // text is the wrong-checksum message.
  TCheckCalcCRC wrong(handle_, 3);
  wrong.Run();
  EXPECT_EQ(wrong.Text(), QString::fromUtf8(servicetexts::kChecksumWrong));
}

class ConfigurationReset : public DeviceLineTest {
 protected:
  std::string seed() const override {
    // The variants are 04, 17, 06 and 18 at addresses 1 to 4. The config line follows the fourth
    // section, so it becomes part of address 4's seed.
    return Transducer(1, "0x04", 10) + Transducer(2, "0x17", 9) + Transducer(3, "0x06", 12) + Transducer(4, "0x18", 5) +
           "config = 11 01 02 03 04 05 06 07 08\n";
  }
};

TEST_F(ConfigurationReset, PlansByModelWrittenAndVerified) {
  TSensorType s{};
  s.model = IO_MODEL_4710;
  s.variant = 0x06;
  // ResetPlanFor chooses by variant. Variant 0x06 gives kind 16 with only byte 7 set to 5, and
  // variant 0x18 gives kind 7 with bytes 3 and 4 set to 1 and no frames.
  TResetPlan plan = ResetPlanFor(s);
  EXPECT_EQ(plan.kind, 16);
  EXPECT_EQ(plan.block, (std::array<uint8_t, 9>{0, 0, 0, 0, 0, 0, 0, 5, 0}));
  s.variant = 0x18;
  plan = ResetPlanFor(s);
  EXPECT_EQ(plan.kind, 7);
  EXPECT_EQ(plan.block, (std::array<uint8_t, 9>{0, 0, 0, 1, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(plan.frames);

  // Model 04: nothing on the line.
  sim().clearRequests();
  TClearSensorConfig none;
  none.SetChannel(handle_);
  none.SetAddress(1);
  EXPECT_TRUE(none.Run());
  EXPECT_EQ(Commands(1), std::vector<int>{8});

  for (int address : {2, 3, 4}) {
    TClearSensorConfig reset;
    reset.SetChannel(handle_);
    reset.SetAddress(address);
    // On failure, the address and the operation's own text are printed next to the assertion.
    EXPECT_TRUE(reset.Run()) << address << " " << reset.Text().toStdString();
  }
  // Command 32 carries the frames: it is expected for variant 0x17 at address 2 and not for
  // variant 0x18 at address 4.
  EXPECT_TRUE(Has(Commands(2), 32));   // model 17's frames
  EXPECT_FALSE(Has(Commands(4), 32));

  // The fault changes byte 7 of the next config write one time only. The read-back then differs
  // from the written block, and Run reports kMismatch.
  sim().injectFault(3, "alter-write field=config at=7 once");
  TClearSensorConfig altered;
  altered.SetChannel(handle_);
  altered.SetAddress(3);
  EXPECT_FALSE(altered.Run());
  EXPECT_EQ(altered.Code(), TClearSensorConfig::kMismatch);
  // Changing power_slices instead breaks the frames comparison, which has its own code,
  // kFramesMismatch, apart from the config-block mismatch.
  sim().injectFault(2, "alter-write field=power_slices once");
  TClearSensorConfig frames;
  frames.SetChannel(handle_);
  frames.SetAddress(2);
  EXPECT_FALSE(frames.Run());
  EXPECT_EQ(frames.Code(), TClearSensorConfig::kFramesMismatch);
}

class ProtocolSelection : public DeviceLineTest {
 protected:
  std::string seed() const override { return "[firmware]\nprotocol_guard = 0xCAFEF00D\n" + Transducer(1, "0x17", 23); }
};

TEST_F(ProtocolSelection, TheGuardTravelsInBytesOneToFour) {
  // The protocol number goes in byte 0 and the guard goes little-endian in bytes 1 to 4:
  // 0xCAFEF00D becomes 0D F0 FE CA, and the last four bytes stay zero.
  EXPECT_EQ(ProtocolParameters(3, 0xCAFEF00D), (std::array<uint8_t, 9>{3, 0x0D, 0xF0, 0xFE, 0xCA, 0, 0, 0, 0}));
  EXPECT_TRUE(SelectProtocol(handle_, 1, kProtocolIec101));
  // Now it speaks the other protocol: silent to this one.
  TSensorType identity{};
  // Once the protocol is switched, ipcGetType returns 0 for address 1, because the transducer no
  // longer answers this protocol.
  EXPECT_EQ(ipcGetType(handle_, 1, &identity), 0);
}

TEST(CalibrationRecords, ValuesCaptionLinesOrderAndPlausibility) {
  // The caption shows the constant in decimal and then in upper-case hex without a prefix:
  // 78693226 is 0x4B0C36A.
  EXPECT_EQ(CalibrationCaption(78693226),
            QString::fromUtf8(servicetexts::kCaptionStart) + "78693226 ] Hex [ 4B0C36A ]");
  const auto r = MakeCalibrationRecord(3, 1200, 34, 78693226);
  // The deviation is the value minus the constant: 78642034 - 78693226 = -51192.
  EXPECT_EQ(r.value, 78642034);
  EXPECT_EQ(r.deviation, -51192);
  // The line puts a space before the calibrator and joins calibrator, the two inputs, value and
  // deviation with ';'.
  EXPECT_EQ(CalibrationLine(r), " 3;1200;34;78642034;-51192");
  std::vector<TCalibrationRecord> records{MakeCalibrationRecord(0, 0, 110, 100), MakeCalibrationRecord(1, 0, 90, 100),
                                          MakeCalibrationRecord(2, 0, 95, 100)};
  SortCalibrationRecords(records);
  // After sorting, calibrator 2 comes first and calibrator 0 second.
  EXPECT_EQ(records[0].calibrator, 2);
  EXPECT_EQ(records[1].calibrator, 0);  // equal deviations keep their order
  const double c = 78693226;
  // The accepted band is a fixed fraction of the constant: here about 45540 on either side of
  // 78693226.
  const double limit = c * 0.0005787037037037037;
  // A record whose value is 0 is never a plausible choice.
  EXPECT_TRUE(PlausibleChoice(MakeCalibrationRecord(0, 0, 0, 0) /* value 0 */, c) == false);
  TCalibrationRecord atLimit;
  // A value 0.1% inside the band below the constant is accepted, and one 0.1% past it above the
  // constant is rejected, so the edge of the band lies between the two.
  atLimit.value = c - limit * 0.999;
  EXPECT_TRUE(PlausibleChoice(atLimit, c));
  atLimit.value = c + limit * 1.001;
  EXPECT_FALSE(PlausibleChoice(atLimit, c));
}

class ClockCalibration : public DeviceLineTest {
 protected:
  std::string seed() const override {
    // Address 1 is variant 0x17 version 9 with eight calibrator rates in ppm and calibrator 7
    // active; address 2 is version 12. The rk3791 section seeds the frequency meter this fixture
    // relies on.
    return Transducer(1, "0x17", 9) + "calibrator_ppm = -40,-25,-9,3,18,33,47,60\ncalibrator = 7\n" +
           Transducer(2, "0x17", 12) + "[rk3791]\n";
  }
  // Prepare always runs first, and Run is reached only when it found the meter. Run gets the fixed
  // constant 78693226 and the prepared switched flag. A null events pointer leaves the callback
  // doing nothing.
  TRtcRun Run(TRtcPreparation& p, std::vector<TRtcEvent>* events = nullptr) {
    TRtcCalibration calibration(handle_, 1, stop_, [events](const TRtcEvent& e) {
      if (events) events->push_back(e);
    });
    p = calibration.Prepare();
    if (!p.Found()) return {};
    return calibration.Run(78693226, p.switched);
  }
  // stop_ is handed to each calibration so it can be interrupted. pauses_ records the pauses
  // instead of waiting them out.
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
  // Calibrator 3 is the one seeded at 3 ppm, the rate nearest zero in -40,-25,-9,3,18,33,47,60.
  // Reading the simulated clock back at 3 ppm shows the choice was written to the device.
  EXPECT_EQ(*run.selected, 3);
  double ppm = 0;
  sim().withTransducer(1, [&](auto& t) { ppm = t.clock().ratePpm(); });
  EXPECT_EQ(ppm, 3);
  // A successful run shows exactly two messages: the prompt to switch to the generator and the
  // prompt to switch back to the sensor.
  EXPECT_EQ(service_.MessageTexts(), (QStringList{QString::fromUtf8(servicetexts::kSwitchToGenerator),
                                                  QString::fromUtf8(servicetexts::kSwitchToSensor)}));
  int lines = 0;
  for (const auto& e : events) lines += e.kind == TRtcEvent::Line;
  EXPECT_EQ(lines, 8);
  // Each measurement waits its 20 s, in slices.
  int waited = 0;
  for (int ms : pauses_.Pauses()) waited += ms;
  // With 8 measurements of 20000 ms each, the recorded pauses must add up to at least 160000 ms.
  EXPECT_GE(waited, 8 * 20000);
}

TEST_F(ClockCalibration, AnInvalidMeasurementStopsAndAsksToSwitchBack) {
  std::string why;
  // Marking the device at 0x80 as not valid makes a measurement fail. The run ends early, yet the
  // switch-back prompt still follows the not-valid message.
  sim().line().configureDevice(0x80, "valid", "off", why);
  TRtcPreparation p;
  const TRtcRun run = Run(p);
  EXPECT_FALSE(run.completed);
  EXPECT_EQ(service_.MessageTexts(), (QStringList{QString::fromUtf8(servicetexts::kSwitchToGenerator),
                                                  QString::fromUtf8(servicetexts::kNotValid),
                                                  QString::fromUtf8(servicetexts::kSwitchToSensor)}));
}

TEST_F(ClockCalibration, RateBytesAreReadBackAndCompared) {
  // WriteCalibrationRates reads the bytes back after writing. A one-time altered write makes the
  // read-back differ from 0x12 0x35, so the result is Differ.
  EXPECT_EQ(WriteCalibrationRates(handle_, 2, 0x12, 0x34), TRatesResult::Ok);
  sim().injectFault(2, "alter-write field=calibration_rates once");
  EXPECT_EQ(WriteCalibrationRates(handle_, 2, 0x12, 0x35), TRatesResult::Differ);
  EXPECT_EQ(RatesResultText(TRatesResult::Differ), QString::fromUtf8(servicetexts::kRatesDiffer));
  TSensorType s{};
  s.variant = 0x17;
  s.version = 9;
  // The form depends on variant and version: 0x17 up to version 9 uses calibrators, 0x17 from
  // version 10 uses rate bytes, and 0x06 is unsupported.
  EXPECT_EQ(RtcCalibrationForm(s), TRtcForm::Calibrators);
  s.version = 10;
  EXPECT_EQ(RtcCalibrationForm(s), TRtcForm::RateBytes);
  s.variant = 0x06;
  EXPECT_EQ(RtcCalibrationForm(s), TRtcForm::Unsupported);
}

class GeneratorOfAnotherType : public DeviceLineTest {
 protected:
  // The device at 0x80 is seeded as rk3741, not the rk3791 the calibration looks for.
  std::string seed() const override { return Transducer(1, "0x17", 9) + "[rk3741]\naddress = 0x80\n"; }
};

TEST_F(GeneratorOfAnotherType, LeavesTheWindowUnopenedWithoutAMessage) {
  std::atomic<bool> stop{false};
  TRecordedPauses pauses;
  // An empty event callback is enough here, since Prepare alone is tested.
  TRtcCalibration calibration(handle_, 1, stop, {});
  const TRtcPreparation p = calibration.Prepare();
  // Prepare finds no usable meter. Only the switch prompts are shown, with no error message
  // between them.
  EXPECT_FALSE(p.Found());
  // Only the prompts to switch and to switch back.
  EXPECT_EQ(service_.MessageTexts(), (QStringList{QString::fromUtf8(servicetexts::kSwitchToGenerator),
                                                  QString::fromUtf8(servicetexts::kSwitchToSensor)}));
}

}  // namespace
}  // namespace morvell

namespace morvell {
namespace {

// A square wave of `hz` on the clock line, read every `step` seconds of a fake clock.
class TSquareWave final : public TEdgeSource {
 public:
  TSquareWave(double hz, double step) : hz_(hz), step_(step) {}
  std::optional<bool> Level() override {
    // Each Level call first moves the fake clock on by one step and then samples it. The wave is
    // high for the first half of each period. With 4096 Hz and a step of 1/(4096*16) s there are
    // 16 samples per period, and 0 Hz stays low forever.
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
  TSquareWave wave(4096, 1.0 / (4096 * 16));
  QStringList lines;
  EXPECT_EQ(MeasurePrinterClock(handle_, 1, wave, stop, [&](const QString& l) { lines << l; }), TPrinterClockEnd::Done);
  ASSERT_EQ(lines.size(), 7);
  // Each line reads calibrator;count;seconds;…;deviation. For calibrator 6, 65536 edges in
  // 65535/4096 s give a rate of 65536/(65535/4096), and the deviation is that rate's difference
  // from 4096 in percent of 4096.
  const QStringList fields = lines[6].split(';');
  EXPECT_EQ(fields[0], " 6");
  EXPECT_EQ(fields[1], "65536");
  EXPECT_NEAR(fields[2].toDouble(), 65535.0 / 4096, 1e-3);
  EXPECT_NEAR(fields[4].toDouble(), (65536 / (65535.0 / 4096) - 4096) * 100 / 4096, 1e-2);
  // Worked case: 65536 edges in 16 s is exactly 4096 Hz, so the deviation is 0.
  EXPECT_EQ(PrinterClockLine(0, 16), " 0;65536;16;4096;0");
}

TEST_F(PrinterClock, ASilentLineOrAStopEndsTheMeasurement) {
  TRecordedPauses pauses;
  std::atomic<bool> stop{false};
  TSquareWave silent(0, 0.001);
  EXPECT_EQ(MeasurePrinterClock(handle_, 1, silent, stop, [](const QString&) {}), TPrinterClockEnd::NoEdge);
  // A silent line must end with NoEdge before 1.5 s of fake time have passed.
  EXPECT_LE(silent.Now(), 1.5);
  EXPECT_FALSE(PrinterClockEndText(TPrinterClockEnd::NoEdge).isEmpty());
  // Setting stop before the call ends the measurement as Stopped, even with a good wave on the
  // line.
  stop = true;
  TSquareWave wave(4096, 1.0 / (4096 * 16));
  EXPECT_EQ(MeasurePrinterClock(handle_, 1, wave, stop, [](const QString&) {}), TPrinterClockEnd::Stopped);
}

}  // namespace
}  // namespace morvell
