// The clock calibration and protocol windows, offscreen against a simulated
// transducer and frequency meter.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include "core/fixedpause.h"
#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "modalhelper.h"
#include "production/rtc/fmmcalibratorrtc.h"
#include "production/coefficienteditor/fmmk.h"
#include "production/service/fmmsetprotocol.h"
#include "production/coefficienteditor/coefficientfile.h"
#include "production/coefficients/coefficienttexts.h"
#include "production/productiontexts.h"
#include "sim_line.h"

using namespace morvell;

class ProductionWindows : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    // The transducer is variant 0x17 version 9 with eight calibrator rates, and an rk3791 meter is
    // on the line. The test fails if comOpenDevice returns no channel.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    messages_.Clear();
    sim_.emplace(
        "[transducer]\naddress = 1\nvariant = 0x17\nversion = 9\ncalibrator_ppm = -40,-25,-9,3,18,33,47,60\n"
        "[rk3791]\n");
    channel_ = comOpenDevice(sim_->comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
  }
  void cleanup() {
    comCloseDevice(channel_);
    sim_.reset();
  }

  void startListsEightRecordsAndSelectsTheNearest() {
    // The existing comment covers the pauses; note also that the pauses end when the test method
    // returns.
    TRecordedPauses pauses;  // the 20 s measurements are recorded, not waited
    TfmCalibratorRTC window;
    bool checked = false;
    morvell::testing::WhenModalShown([&](QWidget* modal) {
      QCOMPARE(modal, static_cast<QWidget*>(&window));
      // The title ends with the constant 78693226 in hex, the same form CalibrationCaption uses.
      QVERIFY(window.windowTitle().endsWith(QStringLiteral(" Hex [ 4B0C36A ]")));
      auto* start = window.findChild<QPushButton*>("ButtonRun");
      start->click();
      // Start is disabled while a run is going, so its coming back on marks the end of the run and
      // triggers the checks.
      QVERIFY(!start->isEnabled());
      morvell::testing::WhenTrue([start] { return start->isEnabled(); }, [&window, &checked] {
        QCOMPARE(window.findChild<QListWidget*>("BoxData")->count(), 8);
        QCOMPARE(window.findChild<QLabel*>("WrkCalibratorLabel")->text(), QStringLiteral("3"));
        QCOMPARE(window.Look("TimerRunOK"), 5);
        QCOMPARE(window.Look("Termination"), 5);
        checked = true;
        window.reject();
      });
    });
    QVERIFY(window.OpenInteractive(channel_, 1));
    QVERIFY(checked);
    double ppm = 0;
    sim_->withTransducer(1, [&](auto& t) { ppm = t.clock().ratePpm(); });
    // The window writes calibrator 3, whose seeded rate is 3 ppm, to the simulated clock.
    QCOMPARE(ppm, 3.0);
    QCOMPARE(messages_.MessageTexts().last(), QString::fromUtf8(servicetexts::kSwitchToSensor));
  }

  void closingMidRunStopsTheRunAndAsksToSwitchBack() {
    TfmCalibratorRTC window;
    morvell::testing::WhenModalShown([&](QWidget*) {
      window.findChild<QPushButton*>("ButtonRun")->click();
      // The window is closed 300 ms after start. The run must stop and still leave the switch-back
      // prompt as the last message.
      QTimer::singleShot(300, &window, [&] { window.reject(); });
    });
    QVERIFY(window.OpenInteractive(channel_, 1));
    QCOMPARE(messages_.MessageTexts().last(), QString::fromUtf8(servicetexts::kSwitchToSensor));
  }

  void aModelWithoutCalibratorsIsNotOpened() {
    sim_->withTransducer(1, [](auto& t) {
      std::string why;
      // Variant 0x18 has no calibrators, so the window refuses to open and shows exactly one
      // message.
      t.configure("variant", "0x18", why);
    });
    TfmCalibratorRTC window;
    QVERIFY(!window.OpenInteractive(channel_, 1));
    QCOMPARE(messages_.MessageTexts().size(), 1);
  }

  void theThirdProtocolSendsNothing() {
    TfmSetProtocol window;
    morvell::testing::WhenModalShown([&](QWidget*) {
      QCOMPARE(window.findChild<QComboBox*>()->currentText(), QString::fromUtf8(servicetexts::kModbus));
      // Index 2 is the third protocol. Pressing set with it sends no request and shows no message.
      window.findChild<QComboBox*>()->setCurrentIndex(2);
      window.findChild<QPushButton*>("SetProtocolButton")->click();
    });
    sim_->clearRequests();
    QVERIFY(window.Open(channel_, 1));
    QVERIFY(sim_->requests().empty());
    QVERIFY(messages_.MessageTexts().isEmpty());
  }

  void coefficientFileKeepsWhatItDoesNotCover() {
    qputenv("XDG_STATE_HOME", dir_.path().toUtf8());
    TfmK window;
    // Typed values beyond a word show the nearer limit and are written as shown.
    auto* current = window.findChild<QSpinBox*>("ACurrentD1Edit");
    // The spin box clamps 70000 to 65535. KRecalIm is likewise written as 255 after 300 is typed.
    current->setValue(70000);
    QCOMPARE(current->value(), 65535);
    window.findChild<QSpinBox*>("KRecalIm")->setValue(300);
    // A longer file keeps its tail; the block goes at its start.
    QFile longer(DefaultCoefficientFile());
    QVERIFY(longer.open(QIODevice::WriteOnly));
    // The existing file is 40 bytes of 'x'. The written block covers 35 bytes and leaves bytes 35
    // to 39 as they were.
    longer.write(QByteArray(40, 'x'));
    longer.close();
    // The alternative path with its dialog cancelled writes the default file.
    window.findChild<QCheckBox*>("SelectPath")->setChecked(true);
    // An empty answer stands for the cancelled dialog.
    messages_.Answer(QString());
    window.findChild<QPushButton*>("ReadFileButton")->click();
    QVERIFY(longer.open(QIODevice::ReadOnly));
    const QByteArray written = longer.readAll();
    longer.close();
    QCOMPARE(written.size(), 40);
    // Byte 0 is 0xFF, the low byte of 65535, and byte 34 holds KRecalIm's 255.
    QCOMPARE(static_cast<uint8_t>(written[0]), 0xFF);
    QCOMPARE(static_cast<uint8_t>(written[34]), 255);
    QCOMPARE(written.mid(35), QByteArray(5, 'x'));
    // A file of 20 bytes loads 20; the rest of the block stays.
    QFile shorter(dir_.filePath("short.s"));
    QVERIFY(shorter.open(QIODevice::WriteOnly));
    // Only 20 bytes of 0x01 are loaded. The two bytes of ACurrentD1Edit read 0x0101, while
    // KRecalIm's byte lies past the file and keeps 255.
    shorter.write(QByteArray(20, '\x01'));
    shorter.close();
    messages_.Answer(dir_.filePath("short.s"));
    window.findChild<QPushButton*>("WriteFileButton")->click();
    QCOMPARE(window.findChild<QSpinBox*>("ACurrentD1Edit")->value(), 0x0101);
    QCOMPARE(window.findChild<QSpinBox*>("KRecalIm")->value(), 255);
    QCOMPARE(window.findChild<QLabel*>("KRecalImo")->text(), QStringLiteral("255"));
    // A missing file.
    messages_.Answer(dir_.filePath("missing.s"));
    window.findChild<QPushButton*>("WriteFileButton")->click();
    // A path that does not exist ends with the file-not-found message.
    QCOMPARE(messages_.MessageTexts().last(), QString::fromUtf8(coefficienttexts::kFileNotFound));
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  TMessageServiceScope scope_{messages_};
  std::optional<morvell::sim::testing::SimLine> sim_;
  int32_t channel_ = IO4710_NO_CHANNEL;
};

QTEST_MAIN(ProductionWindows)
#include "tst_productionwindows.moc"
