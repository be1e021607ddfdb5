// The device information window offscreen against the simulated line: a
// transducer and a module with their checksums, a silent address, and the
// value texts of both panels.
#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "devices/fmmsentype.h"
#include "modalhelper.h"
#include "sim_line.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

// The simulated line answers on this COM number, and both tests open the channel on the same
// number so that the window talks to the seeded devices.
constexpr int kPort = 14;
// The transducer sits at address 5 and the module at 0x10, and the serials and checksums here are
// the texts the labels must show. The seed has curve = 1, so CurveIsYes reads "Да", while
// valueTexts passes curveSupport 0 and expects "Нет". The module has no metrology checksum, so
// CRCDimentionUSO shows eight zeros.
constexpr char kSeed[] =
    "[transducer]\naddress = 5\nserial = 701234\ninput = 2\nsupply = 1\ncurve = 1\n"
    "program_crc = 0x12345678\nmetrology_crc = 0x0A0B0C0D\n"
    "[rk3742]\naddress = 0x10\nserial = 4242\nhardware = 3\nsoftware = 9\nprogram_crc = 0xCAFE0001\n";

// Reads the current text of a value label that the window returns by its object name.
QString Text(TfmDeviceType& w, const char* name) { return w.Value(QLatin1String(name))->text(); }

}  // namespace

class DeviceTypeTest : public QObject {
  Q_OBJECT

 private:
  // init points user-scope native settings at this directory, so whatever the window stores lands
  // here and not in the user's own settings.
  QTemporaryDir dir_;
  // Records each message the code under test shows; the tests read them back through Shown().
  TScriptedMessageService service_;

 private slots:
  // Runs before each test: settings go to the temporary directory and the messages of the previous
  // test are dropped.
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    service_.Clear();
  }

  // Checks the text formatters without a line: variant 0x5 prints as two digits "05", and
  // inputType 2 with supplyKind 1 prints as "2.1".
  void valueTexts() {
    TSensorType sensor{};
    sensor.model = 0x4710;
    sensor.variant = 0x5;
    sensor.inputType = 2;
    sensor.supplyKind = 1;
    sensor.curveSupport = 0;
    const QStringList s = SensorInfoValues(sensor);
    QCOMPARE(s[0], QStringLiteral("ПЦ4710"));
    QCOMPARE(s[1], QStringLiteral("05"));
    QCOMPARE(s[2], QStringLiteral("2.1"));
    QCOMPARE(s[15], QStringLiteral("Нет"));

    TModuleType module{};
    module.type = 0x3742;
    module.rs232Count = 1;
    module.rs485Count = 1;
    const QStringList m = ModuleInfoValues(module);
    QCOMPARE(m[0], QStringLiteral("RK3742"));
    QCOMPARE(m.last(), QStringLiteral("1/1"));

    // ChecksumTexts reads bytes 2..5 and 6..9 as two little-endian words: 78 56 34 12 gives
    // 12345678, and 0A 00 FF 01 gives 01FF000A. The first two bytes appear in neither text.
    const uint8_t answer[10] = {5, 0, 0x78, 0x56, 0x34, 0x12, 0x0A, 0x00, 0xFF, 0x01};
    QCOMPARE(ChecksumTexts(answer), (QStringList{QStringLiteral("12345678"), QStringLiteral("01FF000A")}));
  }

  void transducerAndModuleAgainstTheLine() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    // A direct channel at 9600 on the simulated port; the window only uses it and never opens it
    // itself.
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    TfmDeviceType window;

    // Filling for address 5 reads a transducer, so the 4710 box is shown and the module box is
    // hidden.
    QVERIFY(window.Fill(channel, 5));
    QVERIFY(!window.findChild<QWidget*>("BoxType4710")->isHidden());
    QVERIFY(window.findChild<QWidget*>("BoxTypeRKxx")->isHidden());
    QCOMPARE(Text(window, "Model"), QStringLiteral("ПЦ4710"));
    QCOMPARE(Text(window, "SerialNumber"), QStringLiteral("701234"));
    QCOMPARE(Text(window, "ModelRevision"), QStringLiteral("2.1"));
    QCOMPARE(Text(window, "CurveIsYes"), QStringLiteral("Да"));
    QCOMPARE(Text(window, "CRCAllMemoryLabel"), QStringLiteral("12345678"));
    QCOMPARE(Text(window, "CRCDimentionLabel"), QStringLiteral("0A0B0C0D"));

    // Refilling the same window for the module at 0x10 swaps which of the two boxes is hidden.
    QVERIFY(window.Fill(channel, 0x10));
    QVERIFY(window.findChild<QWidget*>("BoxType4710")->isHidden());
    QVERIFY(!window.findChild<QWidget*>("BoxTypeRKxx")->isHidden());
    QCOMPARE(Text(window, "rkModel"), QStringLiteral("RK3742"));
    QCOMPARE(Text(window, "rkSerialNumber"), QStringLiteral("4242"));
    QCOMPARE(Text(window, "rkHardVersion"), QStringLiteral("3"));
    QCOMPARE(Text(window, "rkSoftVersion"), QStringLiteral("9"));
    QCOMPARE(Text(window, "CRCAllMemoryUSO"), QStringLiteral("CAFE0001"));
    QCOMPARE(Text(window, "CRCDimentionUSO"), QStringLiteral("00000000"));
    // Both successful fills show no message, so the single message checked below can only come
    // from the silent device.
    QVERIFY(service_.Shown().empty());

    // A device gone silent gives the no-answer message and nothing to show.
    sim.injectFault(5, "silence always");
    // The fault is cleared at once so that it does not outlive this check.
    QVERIFY(!window.Fill(channel, 5));
    sim.clearFaults(5);
    QCOMPARE(service_.Shown().size(), size_t{1});
    QCOMPARE(service_.Shown().front().text, TextNoAnswer(5));
    comCloseDevice(channel);
  }

  // Address 7 is not seeded, so ShowDeviceInfo must return false before it shows anything. Address
  // 5 answers, and the window then opens modally.
  void shownModallyOnlyWhenTheDeviceAnswers() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TfmDeviceType window;
    QVERIFY(!window.ShowDeviceInfo(channel, 7));
    QVERIFY(!window.isVisible());
    QCOMPARE(service_.Shown().back().text, TextNoAnswer(7));

    bool shown = false;
    // The hook has to close the modal window, or ShowDeviceInfo would not return and the test
    // would hang.
    morvell::testing::WhenModalShown([&](QWidget* modal) {
      shown = modal == &window;
      modal->close();
    });
    QVERIFY(window.ShowDeviceInfo(channel, 5));
    QVERIFY(shown);
    comCloseDevice(channel);
  }
};

QTEST_MAIN(DeviceTypeTest)
#include "tst_devicetype.moc"
