// The port loop test, driven offscreen over a simulated null-modem cable.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "line/null_modem.h"
#include "tools/fmping.h"
#include "tools/porttoolstexts.h"

using namespace morvell;
using morvell::sim::NullModem;

namespace {

// The COM numbers given to the two ends of the simulated cable.
constexpr int kSourcePort = 21;
constexpr int kDestinationPort = 22;

// Builds the map "21=<end 0>;22=<end 1>" and hands it to the library, so opening COM21 or COM22
// reaches the cable.
void MapPorts(NullModem& modem) {
  std::string map = std::to_string(kSourcePort) + "=" + modem.path(0) + ";" + std::to_string(kDestinationPort) + "=" +
                    modem.path(1);
  xSetDLLConfig(IO_CFG_PORT_MAP, map.data());
}

// Only the ports of the cable may be used, so that the PC's own ports play no part.
void EnableOnly(std::initializer_list<int> ports) {
  // Thirty flags, with port N at index N-1; every port not listed is left at zero.
  uint8_t flags[30] = {};
  for (int port : ports) flags[port - 1] = 1;
  xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
}

// Each speed's label S<speed> carries its outcome in the "result" property, which is compared with
// TfmmPing's Passed, Failed and NotTested.
int Result(QWidget& window, int speed) {
  return window.findChild<QLabel*>(QStringLiteral("S%1").arg(speed))->property("result").toInt();
}
// The texts of the system boxes the test showed.
QStringList Boxes(const TScriptedMessageService& messages) {
  QStringList texts;
  for (const TShown& shown : messages.Shown())
    if (shown.kind == TShownKind::SystemBox) texts << shown.text;
  return texts;
}

// The Err<speed> label shows the error count for that speed, or is empty when there is no count.
QString ErrorText(QWidget& window, int speed) {
  return window.findChild<QLabel*>(QStringLiteral("Err%1").arg(speed))->text();
}

// Members are initialised in declaration order, so window exists before the findChild lookups that
// follow it.
struct TWindow {
  TfmmPing window;
  QComboBox* source = window.findChild<QComboBox*>("SourceComboBox");
  QComboBox* destination = window.findChild<QComboBox*>("DestinationComboBox");
  QSpinBox* cycles = window.findChild<QSpinBox*>("CycleValue");
  QSpinBox* length = window.findChild<QSpinBox*>("BufferLenEdit");
  QLabel* led = window.findChild<QLabel*>("PingLED");
  QPushButton* run = window.findChild<QPushButton*>("ButtonRun");

  // Checks exactly the listed speeds and unchecks every other one in TfmmPing::kSpeeds.
  void checkOnly(std::initializer_list<int> speeds) {
    for (int speed : TfmmPing::kSpeeds)
      window.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(speed))
          ->setChecked(std::find(speeds.begin(), speeds.end(), speed) != speeds.end());
  }
  void checkAll() {
    for (int speed : TfmmPing::kSpeeds) window.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(speed))->setChecked(true);
  }
};

}  // namespace

class PortLoopTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    messages_.Clear();
    // Each test starts with only the cable's two ports enabled; a test may narrow this further.
    EnableOnly({kSourcePort, kDestinationPort});
  }
  // Enables all thirty ports again so that later tests see every port.
  void cleanup() {
    uint8_t flags[30];
    std::fill(std::begin(flags), std::end(flags), uint8_t{1});
    xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
  }

  // Lengths relative to the 17-byte pattern: 40 is two full patterns plus six bytes, and 10000 is
  // the largest buffer.
  void pattern_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("shorter than the pattern") << 5;
    QTest::newRow("exactly the pattern") << 17;
    QTest::newRow("twice and six bytes") << 40;
    QTest::newRow("the longest") << 10000;
  }
  void pattern() {
    QFETCH(int, length);
    // The buffer repeats the pattern from its start; for example byte 35 is 35 % 17 = 1, so it
    // holds pattern[1].
    const std::vector<uint8_t> buffer = PingBuffer(length);
    QCOMPARE(int(buffer.size()), length);
    const uint8_t pattern[17] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                 0x0A, 0xFF, 0xF0, 0x0F, 0x8F, 0xF8, 0xF1, 0x00};
    for (int i = 0; i < length; ++i) QCOMPARE(buffer[size_t(i)], pattern[i % 17]);
  }

  // The cable corrupts data at 9600 and drops it at 115200, while every other speed passes.
  void everySpeedPassesAndAFaultySpeedFails() {
    NullModem modem;
    MapPorts(modem);
    modem.corruptAt(9600);
    modem.dropAt(115200);
    TWindow w;
    QVERIFY(w.window.Prepare());
    // Only the two enabled ports are offered, with COM21 first.
    QCOMPARE(w.source->count(), 2);
    QCOMPARE(w.source->itemText(0), QStringLiteral("COM21"));
    // The destination defaults to the other port, COM22.
    QCOMPARE(w.destination->currentText(), QStringLiteral("COM22"));
    w.checkAll();
    w.cycles->setValue(2);
    w.length->setValue(40);
    w.run->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.window.TestRunning(), 60000);
    // Once the worker has ended, the LED shows the end text.
    QTRY_COMPARE(w.led->text(), QString::fromUtf8(porttools::kEnd));
    for (int speed : TfmmPing::kSpeeds) {
      if (speed == 9600) {
        QCOMPARE(Result(w.window, speed), int(TfmmPing::Failed));
        // Both cycles at 9600 arrive corrupted, so the count is 2.
        QCOMPARE(ErrorText(w.window, speed), QStringLiteral("2"));  // both cycles differ
      } else if (speed == 115200) {
        QCOMPARE(Result(w.window, speed), int(TfmmPing::Failed));
        QCOMPARE(ErrorText(w.window, speed), QString());  // nothing came: a read failure, no count
      } else {
        QCOMPARE(Result(w.window, speed), int(TfmmPing::Passed));
        QCOMPARE(ErrorText(w.window, speed), QString());
      }
    }
    // Failures at single speeds show no message boxes.
    QVERIFY(messages_.Shown().empty());
    // The choices were stored.
    QCOMPARE(settings::CycleValue.Read(), 2);
    QCOMPARE(settings::BufferLenValue.Read(), 40);
    // The chosen destination is stored by its index: 1, which is COM22.
    QCOMPARE(settings::DestinationPortIdx.Read(), 1);
    w.window.reject();
  }

  void uncheckedSpeedsStayUntested() {
    NullModem modem;
    MapPorts(modem);
    TWindow w;
    QVERIFY(w.window.Prepare());
    // Only 1200 is checked, so every other speed must stay untested.
    w.checkOnly({1200});
    w.cycles->setValue(1);
    w.length->setValue(17);
    w.run->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.window.TestRunning(), 30000);
    QTRY_COMPARE(Result(w.window, 1200), int(TfmmPing::Passed));
    QCOMPARE(Result(w.window, 300), int(TfmmPing::NotTested));
    QCOMPARE(Result(w.window, 512000), int(TfmmPing::NotTested));
    // Each speed's checkbox is stored on its own: 300 as 0 and 1200 as 1.
    QCOMPARE(settings::CheckBox(300).Read(), 0);
    QCOMPARE(settings::CheckBox(1200).Read(), 1);
    w.window.reject();
  }

  void theSamePortTwiceIsRefused() {
    NullModem modem;
    MapPorts(modem);
    TWindow w;
    QVERIFY(w.window.Prepare());
    // Index 0 is COM21, the same port as the source.
    w.destination->setCurrentIndex(0);
    w.checkAll();
    w.run->click();
    QTRY_VERIFY(!w.window.TestRunning());
    QCOMPARE(Boxes(messages_), QStringList{QString::fromUtf8(porttools::kSamePort)});
    // The refusal comes before anything is sent, so the cable delivered no bytes.
    QCOMPARE(modem.delivered(), uint64_t{0});
    for (int speed : TfmmPing::kSpeeds) QCOMPARE(Result(w.window, speed), int(TfmmPing::NotTested));
    w.window.reject();
  }

  void aStopDuringALongSlowRunFreesThePorts() {
    NullModem modem(true);  // bytes take their wire time: 10000 bytes at 300 Bd would take minutes
    MapPorts(modem);
    TWindow w;
    QVERIFY(w.window.Prepare());
    w.checkOnly({300});
    w.cycles->setValue(1);
    w.length->setValue(10000);
    w.run->click();
    // Waits for the LED to read 1, taken here as the run being under way.
    QTRY_COMPARE(w.led->text(), QStringLiteral("1"));
    QVERIFY(w.window.TestRunning());
    w.window.StopTest();  // returns once the worker has ended; the test's time limit catches a hang
    QVERIFY(!w.window.TestRunning());
    // Reopening both ports proves that the stop released them.
    for (int port : {kSourcePort, kDestinationPort}) {
      const int32_t channel = comOpenDevice(port, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
      QVERIFY2(channel != -1, "the port is still held");
      comCloseDevice(channel);
    }
    // A run stopped before it finished leaves 300 untested.
    QCOMPARE(Result(w.window, 300), int(TfmmPing::NotTested));
    w.window.reject();
  }

  void closingWhileRunningWaitsForTheWorker() {
    NullModem modem(true);
    MapPorts(modem);
    TWindow w;
    QVERIFY(w.window.Prepare());
    w.checkOnly({300});
    w.cycles->setValue(3);
    w.length->setValue(10000);
    w.run->click();
    QTRY_COMPARE(w.led->text(), QStringLiteral("1"));
    // Rejecting during a run returns with the worker ended, which the next check and the reopened
    // port confirm.
    w.window.reject();
    QVERIFY(!w.window.TestRunning());
    const int32_t channel = comOpenDevice(kSourcePort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != -1);
    comCloseDevice(channel);
  }

  void aSinglePortDoesNotOpenTheWindow() {
    NullModem modem;
    MapPorts(modem);
    // With a single enabled port there is nothing to pair, so the window refuses to open and shows
    // the too-few-ports message.
    EnableOnly({kSourcePort});
    TWindow w;
    QVERIFY(!w.window.ShowPortLoopTest());
    QVERIFY(!w.window.isVisible());
    QVERIFY(messages_.MessageTexts().contains(QString::fromUtf8(porttools::kTooFewPorts)));
  }

  void aPortThatCannotBeOpened() {
    NullModem modem;
    MapPorts(modem);
    TWindow w;
    QVERIFY(w.window.Prepare());
    EnableOnly({kSourcePort});  // the destination can no longer be opened
    w.checkOnly({9600});
    w.run->click();
    QTRY_VERIFY(!w.window.TestRunning());
    // The only box shown is the cannot-open message.
    QCOMPARE(Boxes(messages_), QStringList{QString::fromUtf8(porttools::kCannotOpen)});
    // Neither port stayed open.
    const int32_t source = comOpenDevice(kSourcePort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(source != -1);
    comCloseDevice(source);
    w.window.reject();
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  TMessageServiceScope scope_{messages_};
};

QTEST_MAIN(PortLoopTest)
#include "tst_ping.moc"
