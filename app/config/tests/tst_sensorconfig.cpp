// The configuration window offscreen against the simulated line: the groups
// of two model groups, an edit written and read back, a silent address.
#include "config/fmmsensorconfig.h"
#include "core/messages.h"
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

// Port the simulated line is bound to and that every test opens; each test builds its own SimLine
// on it, and the line goes away when the test returns.
constexpr int kPort = 15;
// Two transducers, at addresses 5 and 6, are seeded; address 9 is left out, and
// aSilentAddressOpensNothing depends on that.
constexpr char kSeed[] =
    "[transducer]\naddress = 5\nvariant = 0x17\nconfig = 00 81 00 0F 1E 5A 00 33 C3\n"
    "[transducer]\naddress = 6\nvariant = 0x05\n";

using morvell::testing::Child;

}  // namespace

class SensorConfigTest : public QObject {
  Q_OBJECT

 private:
  // Holds the per-user settings written by the windows, so these runs do not touch the real ones;
  // the folder lives as long as the fixture.
  QTemporaryDir dir_;
  // Records every message the windows show; init clears it so each test sees only its own
  // messages.
  TScriptedMessageService service_;

 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    service_.Clear();
  }

  // The callback runs while the dialog is modal inside OpenForDevice, so its checks are stored in
  // shownRight and verified only after that call returns.
  void editWrittenAndReadBack() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    TfmSensorConfig window;
    bool shownRight = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      shownRight = !Child<QWidget>(w, "GroupBoxTU1")->isHidden() && Child<QWidget>(w, "pc18GroupBox")->isHidden() &&
                   Child<QWidget>(w, "GroupBox3")->isHidden() && Child<QWidget>(w, "GroupBox1")->isHidden() &&
                   Child<QDoubleSpinBox>(w, "FixPeriod")->value() == 15 && Child<QCheckBox>(w, "Current")->isChecked();
      Child<QDoubleSpinBox>(w, "FixPeriod")->setValue(300);
      Child<QCheckBox>(w, "StateTC1")->setChecked(true);
      auto* set = Child<QPushButton>(w, "SetButton");
      QTest::mouseClick(set, Qt::LeftButton);
      // Accepts only once SetButton reads enabled again after the click, so the dialog is not
      // closed while the button is still disabled.
      WhenTrue([set] { return set->isEnabled(); }, [w] { static_cast<QDialog*>(w)->accept(); });
    });
    QVERIFY(window.OpenForDevice(channel, 5));
    QVERIFY(shownRight);
    QCOMPARE(service_.MessageTexts(), QStringList{});
    // Reads the simulated device's state directly: indexes 1 and 8 must match the seeded config
    // line, and indexes 2 and 3 must differ from it after the edit.
    sim.withTransducer(5, [](auto& t) {
      QCOMPARE(int(t.config()[1]), 0x81);  // bit 7 as read
      QCOMPARE(int(t.config()[2]), 0x04);
      QCOMPARE(int(t.config()[3]), 255);
      QCOMPARE(int(t.config()[8]), 0xC3);
    });
    comCloseDevice(channel);
  }

  void variant05ShowsTheMasksAndCoversTheSlices() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TfmSensorConfig window;
    bool shownRight = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      shownRight = Child<QWidget>(w, "GroupBoxTU1")->isHidden() && !Child<QWidget>(w, "pc18GroupBox")->isHidden() &&
                   !Child<QWidget>(w, "GroupBox3")->isHidden() && !Child<QWidget>(w, "GroupBox1")->isHidden() &&
                   Child<QWidget>(w, "LeftPanel")->isHidden();
      static_cast<QDialog*>(w)->reject();
    });
    // A true result even after reject shows that this window's return value reports that the
    // device answered, not how the dialog was closed.
    QVERIFY(window.OpenForDevice(channel, 6));
    QVERIFY(shownRight);
    comCloseDevice(channel);
  }

  void aSilentAddressOpensNothing() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TfmSensorConfig window;
    // No modal handler is set, because an address with no answer must fail before any dialog is
    // shown, leaving exactly one no-answer message.
    QVERIFY(!window.OpenForDevice(channel, 9));
    QCOMPARE(service_.MessageTexts(), QStringList{TextNoAnswer(9)});
    comCloseDevice(channel);
  }
};

QTEST_MAIN(SensorConfigTest)
#include "tst_sensorconfig.moc"
