// The serial number window offscreen against the simulated line: a verified
// long-form write, a short-form device that cannot take a large serial
// number, and converter mode.
#include "config/fmmsetserialnum.h"
#include "core/scriptedmessageservice.h"
#include "core/windowregistry.h"
#include "childcontrol.h"
#include "io4710.h"
#include "modalhelper.h"
#include "sim_line.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace morvell;
using morvell::testing::WhenTrue;
using morvell::sim::testing::SimLine;

namespace {

// Simulated port for this fixture's tests; each test opens and closes its own channel on it.
constexpr int kPort = 17;
// The two devices differ only in address, version and serial; address 6 is the one the test
// expects to reject a serial of 70000.
constexpr char kSeed[] =
    "[transducer]\naddress = 5\nvariant = 0x17\nversion = 23\nserial = 42\ninput = 3\nsupply = 1\n"
    "[transducer]\naddress = 6\nvariant = 0x17\nversion = 12\nserial = 43\ninput = 3\nsupply = 1\n";

using morvell::testing::Child;

}  // namespace

class SerialNumberTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  TScriptedMessageService service_;

 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    service_.Clear();
  }

  // Checks that the dialog shows the seeded serial before the edit, and that the identity read
  // afterwards holds both the written serial and the sub-model.
  void longFormWrittenAndVerified() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    TfmmSetSerialNumber window;
    double shownSerial = -1;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      shownSerial = Child<QDoubleSpinBox>(w, "SetSerialNumber")->value();
      Child<QDoubleSpinBox>(w, "SetSerialNumber")->setValue(701234);
      Child<QDoubleSpinBox>(w, "HardSubModelCalc")->setValue(3);
      // There is no accept call: the Set click alone ends the dialog, and OpenForDevice then
      // returns true.
      QTest::mouseClick(Child<QPushButton>(w, "SetButton"), Qt::LeftButton);
    });
    QVERIFY(window.OpenForDevice(channel, 5));
    QCOMPARE(shownSerial, 42.0);
    QCOMPARE(service_.MessageTexts(), QStringList{});
    TSensorType id{};
    // The identity is read over the line itself rather than from the window, so the check proves
    // what the device stored; 1 is the call's success value.
    QCOMPARE(ipcGetType(channel, 5, &id), 1);
    QCOMPARE(uint32_t{id.serial}, 701234u);
    QCOMPARE(int(id.subModel), 3);
    comCloseDevice(channel);
  }

  void shortFormMismatchKeepsTheWindowOpen() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    TfmmSetSerialNumber window;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      Child<QDoubleSpinBox>(w, "SetSerialNumber")->setValue(70000);
      auto* set = Child<QPushButton>(w, "SetButton");
      QTest::mouseClick(set, Qt::LeftButton);
      // Waits for both the re-enabled button and a message before clicking Exit, so the mismatch
      // message has been shown by the time the window closes.
      WhenTrue([this, set] { return set->isEnabled() && !service_.MessageTexts().isEmpty(); },
               [w] { QTest::mouseClick(Child<QPushButton>(w, "ExitButton"), Qt::LeftButton); });
    });
    QVERIFY(!window.OpenForDevice(channel, 6));
    QCOMPARE(service_.MessageTexts(), QStringList{QString::fromUtf8("Нет адекватности записи и чтения")});
    comCloseDevice(channel);
  }

  void converterNeverSetStartsAtZeros() {
    TMessageServiceScope scope(service_);
    TfmmSetSerialNumber window;
    // The identity is passed in and changed in place: after Exit, a serial of 0xFFFF comes back as
    // zeros in serial and hardwareVersion, even though the call returns false.
    TConverterIdentity converter{0xFFFF, 4, 9};
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QTest::mouseClick(Child<QPushButton>(w, "ExitButton"), Qt::LeftButton);
    });
    QVERIFY(!window.OpenForConverter(converter));
    QCOMPARE(converter.serial, 0u);
    QCOMPARE(converter.hardwareVersion, 0);

    converter = {1234, 2, 5};
    morvell::testing::WhenModalShown([&](QWidget* w) {
      // The SetPowerVType field is the one that fills softwareVersion in the identity handed back.
      Child<QDoubleSpinBox>(w, "SetPowerVType")->setValue(6);
      QTest::mouseClick(Child<QPushButton>(w, "SetButton"), Qt::LeftButton);
    });
    QVERIFY(window.OpenForConverter(converter));
    QCOMPARE(converter.serial, 1234u);
    QCOMPARE(converter.softwareVersion, 6);
  }

  // The converter window asks through the command; the values travel in a QObject's properties.
  void converterModeThroughItsCommand() {
    TMessageServiceScope scope(service_);
    // Registering and creating the windows makes the converter serial window reachable by its name
    // through Open.
    TWindowRegistry registry;
    RegisterSerialNumberWindow(registry);
    registry.CreateAll();
    QObject values;
    values.setProperty("serial", 77u);
    values.setProperty("hardware", 1u);
    values.setProperty("software", 3u);
    TOpenRequest request;
    // Only a pointer to values is stored in the request, so the window reads and writes these
    // properties in place, and values must outlive both Open calls.
    request.extra.insert(QStringLiteral("values"), QVariant::fromValue<QObject*>(&values));
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QCOMPARE(Child<QDoubleSpinBox>(w, "SetSerialNumber")->value(), 77.0);
      Child<QDoubleSpinBox>(w, "SetSerialNumber")->setValue(70000);
      QTest::mouseClick(Child<QPushButton>(w, "SetButton"), Qt::LeftButton);
    });
    QVERIFY(registry.Open(QStringLiteral("ConverterSerialNumber"), request));
    QCOMPARE(values.property("serial").toUInt(), 70000u);
    QCOMPARE(values.property("software").toInt(), 3);
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QTest::mouseClick(Child<QPushButton>(w, "ExitButton"), Qt::LeftButton);
    });
    // Exit on the second opening returns false from the same request.
    QVERIFY(!registry.Open(QStringLiteral("ConverterSerialNumber"), request));
  }
};

QTEST_MAIN(SerialNumberTest)
#include "tst_serialnumber.moc"
