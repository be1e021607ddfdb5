// The adjustment workplace offscreen on the stand seed: the automatic
// preparation brings a virgin transducer to its delivered state and ready
// for its first pass; the messages of a zero block, a refused address and
// the stand server; closing in the middle of a pass.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <optional>

#include "config/fmmsetserialnum.h"
#include "core/fixedpause.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "modalhelper.h"
#include "production/workplace/buildtexts.h"
#include "production/coefficienteditor/coefficientdevice.h"
#include "production/coefficients/coefficienttexts.h"
#include "production/productiontexts.h"
#include "production/referencereading.h"
#include "production/coefficients/startcoefficients.h"
#include "production/sensorbuild/fmmsensorbuild.h"
#include "production/service/sensorconfigreset.h"
#include "sim_line.h"
#include "stand/stand_server.h"

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

std::string StandSeed() {
  QFile file(QStringLiteral(MORVELL_STAND_SEED));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

constexpr int kAddress = 5;
constexpr int kLongMs = 180000;  // a bound for a whole sequence, never a measured time

}  // namespace

class SensorBuildWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    RegisterSerialNumberWindow(Windows());
    Windows().CreateAll();
  }
  void cleanupTestCase() {
    Windows().DestroyAll();
    QDir::setCurrent(previous_);
  }
  void init() {
    messages_.Clear();
    sim_.emplace(StandSeed());
    channel_ = comOpenDevice(sim_->comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
    settings::EnableKVForTest.Write(1);
    settings::EnergyMonitorPort.Write(sim_->comPort(2));
    settings::EnergyMonitorPortSpeed.Write(4);
    settings::AllowKV33Reference.Write(1);
    settings::ePassCount.Write(3);
    settings::BuildSleep.Write(10);
  }
  void cleanup() {
    comCloseDevice(channel_);
    sim_.reset();
  }

  void automaticPreparationDeliversTheDeviceAndTheFirstReadyGivesThePhaseStage() {
    TRecordedPauses pauses;
    TfmSensorBuild window;
    window.Initialise(channel_);
    window.show();
    messages_.Answer(QStringLiteral("5"));  // the address step's new address
    morvell::testing::WhenModalShown([](QWidget* typing) {  // the typing window: written as it reads
      QTest::mouseClick(typing->findChild<QPushButton*>(QStringLiteral("SetButton")), Qt::LeftButton);
    });
    QSignalSpy idle(&window, &TfmSensorBuild::Idle);
    idle.clear();
    window.findChild<QCheckBox*>(QStringLiteral("AutoSwitch"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!idle.isEmpty(), kLongMs);
    QCOMPARE(messages_.MessageTexts(), QStringList{});
    for (const char* indicator :
         {"dAddress", "dType", "dK", "dPassword", "dStatus", "dTZ", "dTime", "dMagazine", "dConfig"})
      QVERIFY2(window.Look(indicator) == 5, indicator);
    QCOMPARE(window.Look("dCalcCRC"), 7);  // no checksum expected for 0x18
    QCOMPARE(window.Stage(), 4);
    QVERIFY(!window.findChild<QCheckBox*>(QStringLiteral("AutoSwitch"))->isChecked());

    // The simulator holds the delivered state.
    TSensorType identity{};
    QCOMPARE(ipcGetType(channel_, kAddress, &identity), 1);
    QCOMPARE(ipcSetPasswordDrop(channel_, kAddress, 0, 0), 1);
    QCOMPARE(ipcSetPasswordStatus(channel_, kAddress, 0, 0), 1);
    uint8_t config[IO_CONFIG_SIZE] = {};
    QCOMPARE(ipcGetConfig(channel_, kAddress, config), 1);
    const TResetPlan plan = ResetPlanFor(identity);
    QVERIFY(std::equal(plan.block.begin() + 1, plan.block.end(), config + 1));  // byte 0 is the device's own
    for (int n = 0; n < 16; ++n) {
      uint8_t params[9] = {static_cast<uint8_t>(n), 0};
      uint8_t record[9] = {};
      QCOMPARE(ipcCmdRun(channel_, kAddress, 28, params, record, 9, 0, 0), 1);
      for (int b = 1; b < 9; ++b) QCOMPARE(int(record[b]), 0);
    }
    TSystemTime now{};
    QCOMPARE(ipcGetTimeCurrent(channel_, kAddress, &now), 1);
    QCOMPARE(int(now.wYear), QDate::currentDate().year());
    QCOMPARE(int(now.wDay), QDate::currentDate().day());
    TCoefficientBlock block{};
    QVERIFY(ReadCoefficientBlock(channel_, kAddress, block));
    TCoefficientBlock start{};
    MakeStartCoefficients(identity, start);
    QCOMPARE(block, start);
    QCOMPARE(window.NewBlock(), start);
  }

  // A virgin 0x18 with hidden gain and phase errors: the automatic
  // preparation, the phase pass, then both ranges with the stand server;
  // afterwards it reads the stand within 0.5 % and 0.1°.
  void preparedAndAdjustedItReadsTheStand() { AdjustWhollyAndCheckTheStand(true, false); }

  // A 0x17 of version 9 with the same gain errors (it has no phase tuning):
  // the same sequence with its clock calibration step between the
  // preparation and the passes, which runs the RK3791 measurement at once
  // and leaves the nearest calibrator.
  void aModel17IsAdjustedWhollyWithItsCalibratorFromTheFrequencyMeter() {
    StartModel17Line();
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
    AdjustWhollyAndCheckTheStand(false, true);
    if (QTest::currentTestFailed()) return;
    double ppm = -1;
    sim_->withTransducer(kAddress, [&](auto& t) { ppm = t.clock().ratePpm(); });
    QCOMPARE(ppm, 3.0);
  }

  // A 0x17 of version 9 on the same stand: its clock calibration step runs
  // the RK3791 measurement at once and leaves the nearest calibrator selected.
  void aModel17GetsItsCalibratorFromTheFrequencyMeter() {
    TRecordedPauses pauses;
    StartModel17Line();
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
    TfmSensorBuild window;
    window.Initialise(channel_);
    window.show();
    QSignalSpy idle(&window, &TfmSensorBuild::Idle);
    messages_.Answer(QStringLiteral("5"));
    QVERIFY(ClickAndWait(window, idle, "RunAddress"));
    QTRY_VERIFY_WITH_TIMEOUT(window.StepsEnabled(), kLongMs);
    QVERIFY(ClickAndWait(window, idle, "RunRTCCalibration"));
    QCOMPARE(messages_.MessageTexts(),
             (QStringList{Utf8(servicetexts::kSwitchToGenerator), Utf8(servicetexts::kSwitchToSensor)}));
    double ppm = -1;
    sim_->withTransducer(kAddress, [&](auto& t) { ppm = t.clock().ratePpm(); });
    QCOMPARE(ppm, 3.0);
  }

  void aZeroBlockStopsThePass() {
    TRecordedPauses pauses;
    TfmSensorBuild window;
    window.Initialise(channel_);
    window.show();
    QSignalSpy idle(&window, &TfmSensorBuild::Idle);
    messages_.Answer(QStringLiteral("5"));
    QVERIFY(ClickAndWait(window, idle, "RunAddress"));
    QTRY_VERIFY_WITH_TIMEOUT(window.StepsEnabled(), kLongMs);
    QVERIFY(ClickAndWait(window, idle, "RunK"));
    QCOMPARE(window.Look("dK"), 5);
    sim_->withTransducer(kAddress, [](auto& t) {
      std::string error;
      t.configure("coefficients", std::string(70, '0'), error);
    });
    QVERIFY(ClickAndWait(window, idle, "BuildPassOK"));
    QCOMPARE(messages_.MessageTexts(), QStringList{Utf8(buildtexts::kZeroK)});
    QCOMPARE(window.Stage(), 0);
  }

  void aRefusedAddressFailsTheAddressStep() {
    TfmSensorBuild window;
    window.Initialise(channel_);
    window.show();
    sim_->injectFault(0xFF, "silence always");
    QSignalSpy idle(&window, &TfmSensorBuild::Idle);
    messages_.Answer(QStringLiteral("5"));
    QVERIFY(ClickAndWait(window, idle, "RunAddress"));
    QCOMPARE(messages_.MessageTexts(), QStringList{Utf8(buildtexts::kAddressNotSet)});
    QCOMPARE(window.Look("dAddress"), 6);
  }

  void theStandServerMissingOrAnsweringWrong() {
    TRecordedPauses pauses;
    TfmSensorBuild window;
    window.Initialise(channel_);
    window.show();
    QSignalSpy idle(&window, &TfmSensorBuild::Idle);
    messages_.Answer(QStringLiteral("5"));
    QVERIFY(ClickAndWait(window, idle, "RunAddress"));

    settings::BuildExchangePipe.Write(QStringLiteral("MorvellTestNoStand"));
    QVERIFY(ClickAndWait(window, idle, "BuildAllPassButton"));
    QCOMPARE(messages_.MessageTexts().value(0), Utf8(buildtexts::kServerNotFound));

    messages_.Clear();
    settings::BuildExchangePipe.Write(QStringLiteral("MorvellTestStand2"));
    sim::StandServer server(sim_->simulator().stand(), "MorvellTestStand2");
    server.setFault(sim::StandServerFault::ChangedDouble);
    QVERIFY(ClickAndWait(window, idle, "BuildAllPassButton"));
    QCOMPARE(messages_.MessageTexts().value(0), Utf8(buildtexts::kServerSilent));
    QCOMPARE(server.lastStopFlag(), 1);  // released all the same
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("BuildPassOK"))->isEnabled());
  }

  void closingMidPassReleasesTheStandAndWritesNothing() {
    TRecordedPauses pauses;
    settings::ePassCount.Write(1000);
    settings::BuildExchangePipe.Write(QStringLiteral("MorvellTestStand3"));
    sim::StandServer server(sim_->simulator().stand(), "MorvellTestStand3");
    TfmSensorBuild window;
    window.Initialise(channel_);
    window.show();
    QSignalSpy idle(&window, &TfmSensorBuild::Idle);
    messages_.Answer(QStringLiteral("5"));
    QVERIFY(ClickAndWait(window, idle, "RunAddress"));
    idle.clear();
    Click(window, "BuildAllPassButton");
    auto* tick = window.findChild<QLabel*>(QStringLiteral("TickCount"));
    QTRY_VERIFY_WITH_TIMEOUT(!tick->text().isEmpty(), kLongMs);
    QCOMPARE(server.lastStopFlag(), 0);
    window.reject();
    QCOMPARE(server.lastStopFlag(), 1);
    QCOMPARE(sim_->simulator().stand().state().phases[0].current, 0.0);
    TSensorType identity{};
    QCOMPARE(ipcGetType(channel_, kAddress, &identity), 1);
    TCoefficientBlock start{}, block{};
    MakeStartCoefficients(identity, start);
    QVERIFY(ReadCoefficientBlock(channel_, kAddress, block));
    QCOMPARE(block, start);
  }

 private:
  // The stand with a 0x17 of version 9 (no phase tuning, so no phase errors)
  // and the RK3791's eight calibrators in place of the 0x18.
  void StartModel17Line() {
    std::string seed = StandSeed();
    const std::string variant = "variant = 0x18\n";
    seed.replace(seed.find(variant), variant.size(),
                 "variant = 0x17\nversion = 9\ncalibrator_ppm = -40,-25,-9,3,18,33,47,60\n");
    seed.erase(seed.find("phase_error"), seed.find('\n', seed.find("phase_error")) - seed.find("phase_error") + 1);
    cleanup();
    sim_.emplace(seed);
    channel_ = comOpenDevice(sim_->comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  }

  // Automatic preparation, the clock calibration step when asked, the phase
  // pass of a phase-tuning device, both ranges with the stand server; then
  // the device reads the stand within 0.5 % and 0.1° at 5 A and 1 A and the
  // adjustment log holds every reference line.
  void AdjustWhollyAndCheckTheStand(bool phaseTuning, bool clockCalibration) {
    TRecordedPauses pauses;
    QFile::remove(Utf8(coefficienttexts::kAdjustLog));  // this run's lines only
    settings::BuildExchangePipe.Write(QStringLiteral("MorvellTestStand4"));
    sim::StandServer server(sim_->simulator().stand(), "MorvellTestStand4");
    TfmSensorBuild window;
    window.Initialise(channel_);
    window.show();
    messages_.Answer(QStringLiteral("5"));
    morvell::testing::WhenModalShown([](QWidget* typing) {
      QTest::mouseClick(typing->findChild<QPushButton*>(QStringLiteral("SetButton")), Qt::LeftButton);
    });
    QSignalSpy idle(&window, &TfmSensorBuild::Idle);
    window.findChild<QCheckBox*>(QStringLiteral("AutoSwitch"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!idle.isEmpty(), kLongMs);
    QCOMPARE(window.Stage(), phaseTuning ? 4 : 1);
    if (clockCalibration) {
      QVERIFY(ClickAndWait(window, idle, "RunRTCCalibration"));
      QCOMPARE(messages_.MessageTexts(),
               (QStringList{Utf8(servicetexts::kSwitchToGenerator), Utf8(servicetexts::kSwitchToSensor)}));
      messages_.Clear();
      QTRY_VERIFY_WITH_TIMEOUT(window.StepsEnabled(), kLongMs);
    }
    if (phaseTuning) {
      QVERIFY(ClickAndWait(window, idle, "BuildPassOK"));  // the phase pass at the stand's 5 A
      QCOMPARE(messages_.MessageTexts(), QStringList{});
      QCOMPARE(window.Stage(), 1);
    }
    QVERIFY(ClickAndWait(window, idle, "BuildAllPassButton"));
    QCOMPARE(messages_.MessageTexts(), QStringList{});
    QCOMPARE(window.Stage(), 0);
    QCOMPARE(server.lastStopFlag(), 1);

    TSensorType identity{};
    QCOMPARE(ipcGetType(channel_, kAddress, &identity), 1);
    for (double current : {5.0, 1.0}) {
      std::string why;
      QVERIFY(sim_->simulator().stand().setAll("I=" + std::to_string(current) + " angle=60", why));
      const auto d = ReadDevicePhases(channel_, kAddress, identity);
      QVERIFY(d);
      for (int p = 0; p < 3; ++p) {
        QVERIFY2(std::abs(d->Current(p) - current) <= current * 0.005, qPrintable(QString::number(d->Current(p))));
        QVERIFY2(std::abs(d->Voltage(p) - 57.7) <= 57.7 * 0.005, qPrintable(QString::number(d->Voltage(p))));
        const double angle = std::atan2(d->Reactive(p), d->Active(p)) * 180 / M_PI;
        QVERIFY2(std::abs(angle - 60) <= 0.1, qPrintable(QString::number(angle)));
      }
    }
    QFile log(Utf8(coefficienttexts::kAdjustLog));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const char* line : {coefficienttexts::kRange1Values, coefficienttexts::kRange2Values})
      QVERIFY2(text.contains(Utf8(line)), line);
    QCOMPARE(text.contains(Utf8(coefficienttexts::kPhaseValues)), phaseTuning);
  }

  // Clicks the button and waits until the window is idle again.
  static bool ClickAndWait(TfmSensorBuild& window, QSignalSpy& idle, const char* name) {
    idle.clear();
    auto* button = window.findChild<QPushButton*>(QLatin1String(name));
    if (!button) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return QTest::qWaitFor([&] { return !idle.isEmpty(); }, kLongMs);
  }

  static void Click(TfmSensorBuild& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(QLatin1String(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  QTemporaryDir dir_;
  QString previous_;
  TScriptedMessageService messages_;
  TMessageServiceScope scope_{messages_};
  std::optional<SimLine> sim_;
  int32_t channel_ = IO4710_NO_CHANNEL;
};

QTEST_MAIN(SensorBuildWindow)
#include "tst_sensorbuild.moc"
