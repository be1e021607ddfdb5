// The setpoint windows offscreen against the simulated line: the classic
// window with its response delays on a block-type-3 transducer, the controls
// a type-1 device enables, the setpoint and telecontrol editor on a variant
// 0x18 transducer (edits, write, read-back mismatch, reset and read), the
// frequency of model 517, and the "Уставки" button's choice of window.
#include "config/fmmmsettingtc.h"
#include "config/fmmustavki.h"
#include "config/setpointtexts.h"
#include "config/settingtctexts.h"
#include "core/commandtable.h"
#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "core/windowregistry.h"
#include "childcontrol.h"
#include "io4710.h"
#include "librarypauses.h"
#include "modalhelper.h"
#include "sim_line.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace morvell;
using namespace morvell::settings;
using morvell::testing::WhenTrue;
using morvell::sim::testing::SimLine;

namespace {

// Simulated port for this fixture; every test opens and closes its own channel on it.
constexpr int kPort = 20;
// These are the seeded addresses: kType1 is the variant 0x03 device, kType3 the variant 0x17
// device with a setpoints line, kVariant18 the variant 0x18 device, and kModel517 the model 0x0517
// device.
constexpr int kType3 = 2, kType1 = 1, kVariant18 = 3, kModel517 = 4;
// Every device except model 0x0517 carries password0 = 55, which is the answer the tests queue
// before each write.
constexpr char kSeed[] =
    "[transducer]\naddress = 1\nvariant = 0x03\npassword0 = 55\n"
    "[transducer]\naddress = 2\nvariant = 0x17\nversion = 9\npassword0 = 55\n"
    "setpoints = E8 03 98 08 30 07 10 27 20 4E 00 00 00 00 00 00 00 00 "
    "81 05 0A 02 00 14 00 00 00 00 00 00 08 10 18 20 28 AA BB CC DD EE 01 02 03 04 05 06\n"
    "[transducer]\naddress = 3\nvariant = 0x18\npassword0 = 55\n"
    "[transducer]\naddress = 4\nmodel = 0x0517\nvariant = 0x21\n"
    "settings = 00 0A 50 C3 00 01 00 00 01\n";

using morvell::testing::Child;

// The result of ipcGetType is ignored, so a device that does not answer yields the
// zero-initialised identity.
TSensorType Identity(int32_t channel, int address) {
  TSensorType id{};
  ipcGetType(channel, address, &id);
  return id;
}

// Fires the named QAction directly, without going through a menu or toolbar.
void Trigger(QWidget* w, const char* action) { Child<QAction>(w, action)->trigger(); }
// An enabled ReadAction is taken to mean the editor has finished its current read or write.
bool Idle(QWidget* w) { return Child<QAction>(w, "ReadAction")->isEnabled(); }

}  // namespace

class SetpointsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  TScriptedMessageService service_;

  // Keeps only the SystemBox messages, in the order they were shown; the editor reports a
  // write/read mismatch this way.
  QStringList Boxes() const {
    QStringList texts;
    for (const TShown& s : service_.Shown())
      if (s.kind == TShownKind::SystemBox) texts << s.text;
    return texts;
  }

 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    service_.Clear();
  }

  void classicWindowWritesClampedValuesAndTheDelays() {
    TMessageServiceScope scope(service_);
    morvell::testing::TLibraryPauses pauses;  // the 1.2 s after each part, not waited
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    TfmUstavki window;
    bool shownRight = false, delaysRight = false, corrected = false, stayedOpen = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      // Everything is checked before any edit, so shownRight reflects the window exactly as read
      // from the device.
      shownRight = Child<QGroupBox>(w, "TU4GroupBox")->isEnabled() && Child<QWidget>(w, "MaxInAnalogEdit2")->isEnabled() &&
                   Child<QPushButton>(w, "ViewButton")->isEnabled() &&
                   Child<QDoubleSpinBox>(w, "VoltageMaxEdit")->value() == 220.0 &&
                   Child<QCheckBox>(w, "TU1CurrentCheckBox")->isChecked() &&
                   Child<QDoubleSpinBox>(w, "TU2TimeOffEdit")->value() == 20;
      Child<QDoubleSpinBox>(w, "MaxCurrentEdit")->setValue(70);
      Child<QCheckBox>(w, "TU2TC6CheckBox")->setChecked(true);
      Child<QDoubleSpinBox>(w, "TU3TimeOffEdit")->setValue(300);
      // The delay dialog opened by ViewButton gets its own handler; its values are stored in
      // eighths of a second, so 1.3 snaps to 1.25, which is stored as 10.
      morvell::testing::WhenModalShown([&](QWidget* hold) {
        auto* voltage = Child<QDoubleSpinBox>(hold, "VoltageMaxEdit");
        delaysRight = voltage->value() == 2.0;
        voltage->setValue(1.3);
        delaysRight = delaysRight && voltage->value() == 1.25;
        Child<QDoubleSpinBox>(hold, "TC1Edit")->setValue(40);
        // Typed and left by Esc, without Enter or a click elsewhere: still taken.
        auto* tc2 = Child<QDoubleSpinBox>(hold, "TC2Edit");
        tc2->selectAll();
        // The locale's decimal point is used so the typed 2.5 parses on any system locale.
        QTest::keyClicks(tc2, QStringLiteral("2") + tc2->locale().decimalPoint() + QStringLiteral("5"));
        QTest::keyClick(hold, Qt::Key_Escape);
      });
      QTest::mouseClick(Child<QPushButton>(w, "ViewButton"), Qt::LeftButton);
      // The password answer is queued before the click so that the prompt raised by Set takes it.
      service_.Answer(QStringLiteral("55"));
      auto* set = Child<QPushButton>(w, "SetButton");
      QTest::mouseClick(set, Qt::LeftButton);
      // These values are read right after the click, while the write is still running, so the
      // clamping has already happened by then.
      corrected = Child<QDoubleSpinBox>(w, "MaxCurrentEdit")->value() == 65.535 &&
                  Child<QDoubleSpinBox>(w, "TU3TimeOffEdit")->value() == 255;
      // Rejecting during the write must leave the window visible; stayedOpen records that, and the
      // dialog is accepted only after SetButton comes back, within 60 s.
      static_cast<QDialog*>(w)->reject();  // Esc while the parts go out: the write ends first
      stayedOpen = w->isVisible();
      WhenTrue([set] { return set->isEnabled(); }, [w] { static_cast<QDialog*>(w)->accept(); }, 60000);
    });
    QVERIFY(window.OpenForDevice(channel, kType3, Identity(channel, kType3)));
    QVERIFY(shownRight);
    QVERIFY(delaysRight);
    QVERIFY(corrected);
    QVERIFY(stayedOpen);
    QCOMPARE(service_.MessageTexts(), QStringList{});
    sim.withTransducer(kType3, [](auto& t) {
      const auto& b = t.setpoints();
      // The first two bytes are read low byte first and must hold 0xFFFF.
      QCOMPARE(int(b[0] | (b[1] << 8)), 0xFFFF);
      QCOMPARE(int(b[22]), 0x80);
      QCOMPARE(int(b[26]), 255);
      QCOMPARE(int(b[31]), 10);   // 1.25 s
      // 40 s cannot be stored: at eighths of a second, the cap of 255 stands for 31.875 s.
      QCOMPARE(int(b[40]), 255);  // 40 s taken as 31.875 s
      QCOMPARE(int(b[41]), 20);   // 2.5 s, typed and left by Esc
      QCOMPARE(int(b[35]), 0xAA); // not shown, sent back as read
    });
    comCloseDevice(channel);
  }

  void typeOneDeviceEnablesWhatItHas() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TfmUstavki window;
    bool shownRight = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      shownRight = Child<QGroupBox>(w, "TU4GroupBox")->isEnabled() && !Child<QWidget>(w, "MaxInAnalogEdit")->isEnabled() &&
                   !Child<QWidget>(w, "MinInAnalogLabel2")->isEnabled() && !Child<QPushButton>(w, "ViewButton")->isEnabled();
      static_cast<QDialog*>(w)->reject();
    });
    QVERIFY(window.OpenForDevice(channel, kType1, Identity(channel, kType1)));
    QVERIFY(shownRight);
    // A silent device: the message, and no window.
    TfmUstavki silent;
    // From now on the device never answers, so the second window must fail even though it is given
    // another device's identity.
    sim.injectFault(kType1, "silence always");
    QVERIFY(!silent.OpenForDevice(channel, kType1, Identity(channel, kType3)));
    QCOMPARE(service_.MessageTexts(), QStringList{TextNoAnswer(kType1)});
    comCloseDevice(channel);
  }

  void editorEditsWritesAndReadsBack() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TfmmSettingTC window;
    bool edited = false, written = false, mismatch = false, cleared = false, readBack = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      auto* tabs = Child<QTabBar>(w, "SettingTabControl");
      auto* type = Child<QComboBox>(w, "SettingTypeComboBox");
      auto* value = Child<QDoubleSpinBox>(w, "SettingValueCalcEdit");
      // A fresh editor must show 16 setting tabs ending in "Уст16", 4 output tabs, and the ready
      // status.
      const bool built = tabs->count() == 16 && tabs->tabText(15) == QString::fromUtf8("Уст16") &&
                         Child<QTabBar>(w, "TUTabControl")->count() == 4 &&
                         Child<QStatusBar>(w, "StatusBar")->currentMessage() == QString::fromUtf8(settingtctexts::kReady);
      tabs->setCurrentIndex(2);
      type->setCurrentIndex(17);  // "ТС3"
      // Choosing type index 17 must disable the value field, because that type carries no value.
      const bool noValue = !value->isEnabled();
      // A value typed, then another tab clicked before Enter: the value lands in the tab left.
      tabs->setCurrentIndex(4);
      type->setCurrentIndex(1);   // "Max ток"
      value->selectAll();
      QTest::keyClicks(value, QStringLiteral("12"));
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
      // The 12 typed before switching tabs is stored in tab 4 in thousandths, as 12000.
      const bool typedKept = tabs->currentIndex() == 5 && ValueOf(window.Engine().Records().settings[4]) == 12000;
      tabs->setCurrentIndex(0);
      type->setCurrentIndex(1);   // "Max ток"
      value->setValue(70);
      // 70 is above the field's maximum and is shown as 65.535; the record then holds 65535.
      const bool clamped = value->value() == 65.535;
      Child<QTabBar>(w, "TUTabControl")->setCurrentIndex(1);
      // Checking list item 2 sets bit 2 of the Or mask, which is the 0x0004 compared below.
      Child<QListWidget>(w, "OrCheckList")->item(2)->setCheckState(Qt::Checked);
      Child<QSpinBox>(w, "HoldTimeCalcEdit")->setValue(300);
      auto* grid = Child<QTableWidget>(w, "SettingGrid");
      const bool gridShows = grid->item(2, 1)->text() == QString::fromUtf8("ТС3");
      // Emitting the signal directly simulates a click; row 5 must select tab 5, so grid rows
      // follow tab indexes.
      emit grid->cellClicked(5, 1);
      const bool gridSelects = tabs->currentIndex() == 5;
      const TSettingSet& r = window.Engine().Records();
      edited = built && noValue && typedKept && clamped && gridShows && gridSelects && TypeOf(r.settings[2]) == 17 &&
               ValueOf(r.settings[0]) == 65535 && MaskOf(r.outputs[1], TMask::Or) == 0x0004 &&
               HoldTimeOf(r.outputs[1]) == 300;
      service_.Answer(QStringLiteral("55"));
      Trigger(w, "WriteAction");
      // The nested waits chain the steps: each starts only when Idle is true again, and each gets
      // up to 60 s.
      WhenTrue([w] { return Idle(w); }, [&, w] {
        written = Boxes().isEmpty();
        // Until clearFaults, every command 18 write has byte 3 of its setpoints altered, so the
        // read-back differs and the editor must report exactly one mismatch box.
        sim.injectFault(kVariant18, "alter-write field=setpoints at=3 bytes=01 cmd=18 always");
        service_.Answer(QStringLiteral("55"));
        Trigger(w, "WriteAction");
        WhenTrue([w] { return Idle(w); }, [&, w] {
          mismatch = Boxes() == QStringList{QString::fromUtf8(settingtctexts::kMismatch)};
          sim.clearFaults(kVariant18);
          // Clear only empties the in-memory records; the Read that follows must restore type 17
          // and the mask from the device, proving the first write stored them.
          Trigger(w, "ClearAction");
          cleared = TypeOf(window.Engine().Records().settings[2]) == 0;
          Trigger(w, "ReadAction");
          WhenTrue([w] { return Idle(w); }, [&, w] {
            readBack = TypeOf(window.Engine().Records().settings[2]) == 17 &&
                       MaskOf(window.Engine().Records().outputs[1], TMask::Or) == 0x0004 &&
                       Child<QStatusBar>(w, "StatusBar")->currentMessage() == QString::fromUtf8(settingtctexts::kReady);
            static_cast<QDialog*>(w)->accept();
          }, 60000);
        }, 60000);
      }, 60000);
    });
    QVERIFY(window.OpenForDevice(channel, kVariant18, Identity(channel, kVariant18)));
    QVERIFY(edited);
    QVERIFY(written);
    QVERIFY(mismatch);
    QVERIFY(cleared);
    QVERIFY(readBack);
    sim.withTransducer(kVariant18, [](auto& t) {
      const auto s2 = t.settingRecords().setting(2);
      QCOMPARE(int(s2[1]), 0x80);
      QCOMPARE(int(s2[2]), 2);
    });
    comCloseDevice(channel);
  }

  void model517ShowsFrequencyAsItWritesIt() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TfmmSettingTC window;
    double shown = -1;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      Trigger(w, "ReadAction");
      WhenTrue([w] { return Idle(w); }, [&, w] {
        // The value is read after the Read action finishes, so it shows what the device holds,
        // converted for display.
        shown = Child<QDoubleSpinBox>(w, "SettingValueCalcEdit")->value();
        static_cast<QDialog*>(w)->accept();
      });
    });
    QVERIFY(window.OpenForDevice(channel, kModel517, Identity(channel, kModel517)));
    QCOMPARE(shown, 50.0);
    QCOMPARE(Boxes(), QStringList{});
    comCloseDevice(channel);
  }

  void setpointsButtonOpensTheWindowTheDeviceNeeds() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    TWindowRegistry registry;
    RegisterSetpointWindows(registry);
    registry.CreateAll();
    for (const auto& [address, newer, expected] :
         {std::tuple{kType1, false, "fmUstavki"}, std::tuple{kVariant18, true, "fmmSettingTC"}}) {
      TOpenRequest request;
      request.channel = channel;
      request.address = address;
      request.identity = Identity(channel, address);
      request.extra.insert(QStringLiteral("newWindow"), newer);
      QString opened;
      morvell::testing::WhenModalShown([&](QWidget* w) {
        opened = w->objectName();
        static_cast<QDialog*>(w)->reject();
      });
      QVERIFY(registry.Open(CommandName(TCommand::ButtonSetpoints), request));
      QCOMPARE(opened, QString::fromLatin1(expected));
    }
    // The windows created by CreateAll are destroyed before the channel is closed.
    registry.DestroyAll();
    comCloseDevice(channel);
  }
};

QTEST_MAIN(SetpointsTest)
#include "tst_setpoints.moc"
