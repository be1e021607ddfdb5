// The two telecontrol windows offscreen against the simulated line: the
// four-output window with a greyed fourth output still sent, and the
// eight-position window for variants 0x18 and 0x05.
#include "config/fmmsettu.h"
#include "core/scriptedmessageservice.h"
#include "childcontrol.h"
#include "io4710.h"
#include "modalhelper.h"
#include "sim_line.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace morvell;
using morvell::testing::WhenTrue;
using morvell::sim::testing::SimLine;

namespace {

// The simulated line serves this port, and each test opens its channel on the same number after
// the SimLine is built.
constexpr int kPort = 16;
// Three transducers on the simulated line. Address 5 (variant 0x17) is used with the four-output
// window. Addresses 6 (0x18) and 7 (0x05) are used with the eight-position window.
constexpr char kSeed[] =
    "[transducer]\naddress = 5\nvariant = 0x17\n"
    "[transducer]\naddress = 6\nvariant = 0x18\n"
    "[transducer]\naddress = 7\nvariant = 0x05\n";

using morvell::testing::Child;

// Reads the transducer's identity over the channel for OpenForDevice. The result of ipcGetType is
// not checked, and the record starts zeroed.
TSensorType Identity(int32_t channel, int address) {
  TSensorType id{};
  ipcGetType(channel, address, &id);
  return id;
}

}  // namespace

class SetTUTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  TScriptedMessageService service_;

 private slots:
  void init() {
    // Before each test, user-scope native settings are pointed at the temporary folder, so
    // anything the windows save stays out of the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    // Each test starts with no recorded messages, so the empty-list check at its end counts only
    // that test's messages.
    service_.Clear();
  }

  void fourOutputsWithTheFourthGreyed() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    TfmSetTU window;
    bool greyed = false;
    double typed = -1, typedAbove = -1, typedBelow = -1;
    QString typedText;
    // The hook runs while OpenForDevice's modal loop is running. Results go into captured locals
    // and are checked after it returns, because a failed QVERIFY inside the lambda would only
    // leave the lambda.
    morvell::testing::WhenModalShown([&](QWidget* w) {
      // Both the fourth check box and the fourth time must be disabled for this transducer.
      greyed = !Child<QCheckBox>(w, "CheckTU4")->isEnabled() && !Child<QDoubleSpinBox>(w, "wrkTime4")->isEnabled();
      auto* time1 = Child<QDoubleSpinBox>(w, "wrkTime1");
      // Setting 2.7 reads back as 2.0 with the text "2", so the spin box holds whole numbers only.
      time1->setValue(2.7);
      typed = time1->value();
      typedText = time1->text();
      // Typed beyond the limits: the nearer limit at once.
      auto* time3 = Child<QDoubleSpinBox>(w, "wrkTime3");
      const double hold3 = time3->value();
      // Selecting first makes the typed keys replace the value rather than add to it.
      time3->selectAll();
      QTest::keyClicks(time3, QStringLiteral("300"));
      typedAbove = time3->value();
      time3->selectAll();
      QTest::keyClicks(time3, QStringLiteral("-1"));
      typedBelow = time3->value();
      // The held value is put back, so the send below carries the window's own third time.
      time3->setValue(hold3);
      Child<QCheckBox>(w, "CheckTU2")->setChecked(false);
      // Clicking the send button is expected to close the window, which ends OpenForDevice.
      QTest::mouseClick(Child<QPushButton>(w, "SetDOutButton"), Qt::LeftButton);
    });
    QVERIFY(window.OpenForDevice(channel, 5, 3));
    QVERIFY(greyed);
    QCOMPARE(typed, 2.0);
    QCOMPARE(typedText, QStringLiteral("2"));  // shown without trailing decimals
    QCOMPARE(typedAbove, 255.0);
    QCOMPARE(typedBelow, 0.0);
    QVERIFY(window.isHidden());
    QCOMPARE(service_.MessageTexts(), QStringList{});
    // 0x0D is binary 1101. Reading bit 0 as output 1, only output 2 (unchecked above) is off, and
    // bit 3 stays set although the fourth output was greyed.
    sim.withTransducer(5, [](auto& t) { QCOMPARE(int(t.status().telecontrol & 0x0F), 0x0D); });
    comCloseDevice(channel);
  }

  void eightPositionsSendOutputsOneToFour() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    TfmmSetTU18 window;
    bool shownRight = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      // For variant 0x18 the fifth position is shown but disabled, the eighth time is disabled,
      // and the Disable4TU cover is hidden.
      shownRight = !Child<QCheckBox>(w, "CheckTU5")->isHidden() && !Child<QCheckBox>(w, "CheckTU5")->isEnabled() &&
                   !Child<QDoubleSpinBox>(w, "wrkTime8")->isEnabled() && Child<QWidget>(w, "Disable4TU")->isHidden();
      Child<QCheckBox>(w, "CheckTU1")->setChecked(false);
      auto* set = Child<QPushButton>(w, "SetDOutButton");
      QTest::mouseClick(set, Qt::LeftButton);
      // Closed once the sending has ended (the window does not close under it).
      WhenTrue([set] { return set->isEnabled(); }, [w] { static_cast<QDialog*>(w)->reject(); });
    });
    QVERIFY(window.OpenForDevice(channel, 6, Identity(channel, 6)));
    QVERIFY(shownRight);
    // 0x0E is binary 1110, so output 1, unchecked above, is the only one cleared.
    sim.withTransducer(6, [](auto& t) { QCOMPARE(int(t.status().telecontrol & 0x0F), 0x0E); });

    bool covered = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      // For variant 0x05 the covers over positions 5 to 8 are shown, while the fifth check box and
      // fifth time are hidden.
      covered = !Child<QWidget>(w, "Disable4TU")->isHidden() && !Child<QWidget>(w, "Disable4Time")->isHidden() &&
                Child<QCheckBox>(w, "CheckTU5")->isHidden() && Child<QDoubleSpinBox>(w, "wrkTime5")->isHidden();
      static_cast<QDialog*>(w)->reject();
    });
    // The window object from the address-6 run is reused, and the hook closes it without pressing
    // the send button.
    QVERIFY(window.OpenForDevice(channel, 7, Identity(channel, 7)));
    QVERIFY(covered);
    QVERIFY(!Child<QCheckBox>(&window, "CheckTU1")->isChecked());  // kept from the last opening
    comCloseDevice(channel);
  }
};

QTEST_MAIN(SetTUTest)
#include "tst_settu.moc"
