// The averaged-data log's engine against the simulated line (values held
// still, so averages are exact): averages of both read paths with the file
// they write, a failed sample that writes nothing, a stop between samples,
// the request pause put back, the header file, the device text and the log
// file's name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <thread>

#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "journals/datalogengine.h"
#include "journals/datalogtexts.h"
#include "devicelinetest.h"
#include "sim_line.h"

using namespace morvell;

namespace {

// Addresses of the seed's two transducers: variant 0x17 at 1, variant 0x18 at 2.
constexpr int kVariant17 = 1, kVariant18 = 2;

class DataLogLine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override {
    // moving = off holds every value still, so the averages can be compared almost exactly.
    const std::string still = "input = 5\nload = 0.5\npower_factor = 0.8\nfrequency = 50\nmoving = off\n";
    return "[transducer]\naddress = 1\nvariant = 0x17\nversion = 23\nserial = 4321\n" + still +
           "[transducer]\naddress = 2\nvariant = 0x18\nversion = 12\n" + still;
  }
  void SetUp() override {
    DeviceLineTest::SetUp();
    if (HasFatalFailure()) return;
    file_ = dir_.filePath(QStringLiteral("log.txt")).toStdString();
  }
  // The engine is returned by value. EXPECT rather than ASSERT lets a failed open continue into
  // the test's own checks.
  TDataLogEngine Engine(int address) {
    TDataLogEngine engine;
    EXPECT_TRUE(engine.Open(handle_, address).ok);
    return engine;
  }
  TEngineContext Steps() {
    TEngineContext steps;
    steps.sleep = [this](int ms) {
      pauses_.push_back(ms);
      return true;
    };
    return steps;
  }
  // Returns "(none)" when the file cannot be opened, so a test can tell no file from an empty one.
  std::string FileText() {
    QFile f(QString::fromStdString(file_));
    if (!f.open(QIODevice::ReadOnly)) return "(none)";
    return f.readAll().toStdString();
  }

  std::string file_;
  std::vector<int> pauses_;
};

}  // namespace

TEST_F(DataLogLine, AveragesOfTheIntegratedBlocksAreAppendedPerPhase) {
  // The arguments are the sample count, the output path, the decimal separator and the steps.
  const TDataLogRun run = Engine(kVariant17).Run(3, file_, ',', Steps());
  ASSERT_TRUE(run.outcome.ok);
  EXPECT_TRUE(run.outcome.messages.empty());
  EXPECT_EQ(run.samples, 3);
  // 220 V, 2.5 A at power factor 0.8: 440 W and 330 var a phase.
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(run.averages[kCurrentA + k], 2.5, 1e-3);
    EXPECT_NEAR(run.averages[kVoltageA + k], 220, 0.1);
    EXPECT_NEAR(run.averages[kActiveA + k], 440, 0.1);
    EXPECT_NEAR(run.averages[kReactiveA + k], 330, 0.1);
    EXPECT_EQ(run.averages[kLineAB + k], 0);  // this path reads no line voltages
  }
  EXPECT_NEAR(run.averages[kActiveSum], 1320, 0.1);
  EXPECT_NEAR(run.averages[kReactiveSum], 990, 0.1);
  EXPECT_NEAR(run.averages[kFrequency], 50, 0.01);
  // Three samples take two 50 ms pauses, one between each pair.
  EXPECT_EQ(pauses_, (std::vector<int>{50, 50}));
  // Commas are the decimal separator. The sums and frequency appear on the first line only, with
  // the sums run together. Later lines pad that field with 22 spaces, the width of "1320,00990,00
  // 50,000  ".
  EXPECT_EQ(FileText(),
            "  2,5000   220,00 0,00   440,00 330,00 1320,00990,00 50,000  \r\n"
            "  2,5000   220,00 0,00   440,00 330,00 " + std::string(22, ' ') + "\r\n"
            "  2,5000   220,00 0,00   440,00 330,00 " + std::string(22, ' ') + "\r\n");
}

TEST_F(DataLogLine, ExtendedDataGivesLineVoltages) {
  const TDataLogRun run = Engine(kVariant18).Run(2, file_, '.', Steps());
  ASSERT_TRUE(run.outcome.ok);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(run.averages[kCurrentA + k], 2.5, 1e-4);
    EXPECT_NEAR(run.averages[kVoltageA + k], 220, 0.01);
    // Line voltage is the phase voltage times √3, about 381.05 V.
    EXPECT_NEAR(run.averages[kLineAB + k], 220 * std::sqrt(3.0), 0.02);
    // Apparent power is 220 V × 2.5 A = 550 VA.
    EXPECT_NEAR(run.averages[kApparentA + k], 550, 0.02);
  }
  EXPECT_NEAR(run.averages[kActiveSum], 1320, 0.02);
  const std::string text = FileText();
  // With '.' as the separator, the line-voltage field that the first path leaves at zero is
  // filled.
  EXPECT_EQ(text.substr(0, 40), "  2.5000   220.00 381.05 440.00 330.00 1");
}

// Nobody answers at address 9, so Open fails with a single error box carrying the log's caption.
TEST_F(DataLogLine, ADeviceThatDoesNotAnswerIsNotTaken) {
  TDataLogEngine engine;
  const TEngineOutcome outcome = engine.Open(handle_, 9);
  EXPECT_FALSE(outcome.ok);
  ASSERT_EQ(outcome.Texts(), std::vector<QString>{QString::fromUtf8(datalogtexts::kIdentityNotRead)});
  EXPECT_EQ(outcome.messages[0].kind, TEngineMessageKind::ErrorBox);
  EXPECT_EQ(outcome.messages[0].caption, QString::fromUtf8(datalogtexts::kCaption));
}

TEST_F(DataLogLine, AFailedSampleWritesNothingAndIsReported) {
  // Two good samples, then the third's power sums go unanswered (the sixth
  // read-data request: each sample asks for its blocks, then for the sums).
  sim().injectFault(kVariant17, "silence once cmd=7 after=5");
  const TDataLogRun run = Engine(kVariant17).Run(3, file_, ',', Steps());
  EXPECT_FALSE(run.outcome.ok);
  // Two samples succeeded, then a 500 ms pause followed the failure. The file is still absent, so
  // nothing is written when a later sample fails.
  EXPECT_EQ(run.samples, 2);
  EXPECT_EQ(run.outcome.Texts(), std::vector<QString>{TextNoAnswer(kVariant17)});
  EXPECT_EQ(pauses_, (std::vector<int>{50, 50, 500}));
  EXPECT_EQ(FileText(), "(none)");
}

// stopped turns true once progress has reported one sample, so the run ends before its second
// sample and writes no file.
TEST_F(DataLogLine, StopBetweenSamplesWritesNothingAndCountZeroReadsOnce) {
  TEngineContext steps = Steps();
  int done = 0;
  steps.progress = [&done](int n) { done = n; };
  steps.stopped = [&done] { return done >= 1; };
  TDataLogRun run = Engine(kVariant17).Run(5, file_, ',', steps);
  EXPECT_FALSE(run.outcome.ok);
  EXPECT_TRUE(run.outcome.messages.empty());
  EXPECT_EQ(FileText(), "(none)");

  // A count of 0 still takes one sample.
  run = Engine(kVariant17).Run(0, file_, ',', Steps());
  EXPECT_TRUE(run.outcome.ok);
  EXPECT_EQ(run.samples, 1);
}

// A guard sets the request pause, and the last guard to end restores the value from before the
// first. With 77 saved, the pause stays 1 after the first of two guards ends, and it is 77 again
// once both are gone.
TEST_F(DataLogLine, RequestPauseIsPutBackAfterRunsThatOverlap) {
  int32_t before = 77, now = 0;
  xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &before);
  {
    auto first = std::make_unique<TRequestPauseGuard>(1);
    TRequestPauseGuard second(1);
    first.reset();  // the first ends while the second still runs
    xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &now);
    EXPECT_EQ(now, 1);
  }
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &now);
  EXPECT_EQ(now, 77);
  TDataLogEngine a = Engine(kVariant17), b = Engine(kVariant18);
  // Two runs on two threads overlap; the pause is 77 once both have finished. b's run is given an
  // empty context.
  std::thread other([&b, this] { b.Run(2, file_ + ".b", '.', {}); });
  a.Run(2, file_, '.', {});
  other.join();
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &now);
  EXPECT_EQ(now, 77);
  int32_t standard = 0;
  // Restoring 0 leaves later tests with the standard pause.
  xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &standard);
}

// The date line has an unpadded month and milliseconds padded with spaces to three places after a
// colon, so 45 ms shows as " 45".
TEST_F(DataLogLine, HeaderBeginsTheLogWithTheDeviceTable) {
  const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 4, 45));
  ASSERT_TRUE(Engine(kVariant17).WriteHeader(file_, at, ',').ok);
  // Revision: input type 5, supply kind 1.
  EXPECT_EQ(FileText(),
            "\r\n"
            "    07/3/2026_09:05:04: 45\r\n"
            "  Device      Model  SerialN          \r\n"
            "  4710-17     51     4321             \r\n"
            "\r\n"
            "  I        U      Ul     Pa     Pr     PaSum  PrSum  F       \r\n");
  // A header that cannot be written gives one message.
  const TEngineOutcome unwritten = Engine(kVariant17).WriteHeader(dir_.filePath("none/log.txt").toStdString(), at, ',');
  EXPECT_FALSE(unwritten.ok);
  EXPECT_EQ(unwritten.messages.size(), size_t{1});
}

// The model is shown in hex without leading zeros, so 0x0517 gives "517". Most variants follow as
// two hex digits, but 0x20 shows as "2" and 0x04 as "03".
TEST(DataLogTexts, DeviceTextAndLogFileName) {
  struct Case {
    uint16_t model;
    uint8_t variant;
    const char* text;
  };
  const Case cases[] = {{0x4710, 0x17, "4710-17"}, {0x4710, 0x20, "4710-2"}, {0x4710, 0x04, "4710-03"},
                        {0x4710, 0x05, "4710-05"}, {0x4710, 0x18, "4710-18"}, {0x0517, 0x21, "517-21"}};
  for (const auto& c : cases) {
    TSensorType id{};
    id.model = c.model;
    id.variant = c.variant;
    EXPECT_EQ(DeviceText(id), c.text) << c.text;
  }
  // The name is day_month_year, then hours, minutes and seconds each followed by '#', then
  // milliseconds padded with spaces to three places.
  EXPECT_EQ(LogFileName(QDateTime(QDate(2026, 12, 3), QTime(9, 5, 7, 45))),
            QStringLiteral("MediumPhaseData03_12_2026!09#05#07# 45.txt"));
  // Two headers in one second differ by their milliseconds.
  EXPECT_NE(LogFileName(QDateTime(QDate(2026, 12, 3), QTime(9, 5, 7, 45))),
            LogFileName(QDateTime(QDate(2026, 12, 3), QTime(9, 5, 7, 46))));
}
