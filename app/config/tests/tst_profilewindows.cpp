// The profile configuration window and the curve-stop window offscreen
// against simulated transducers: the controls filled from the settings and
// from the device, a write read back, a cancelled password, start and stop to
// the broadcast address; the curve stop boxes by variant, a write that keeps
// the unused bit, a stale-free failed read, and the curve buffer check.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "config/fmmcfgstopcurve.h"
#include "config/fmmprofilesconfig.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "sim_line.h"

using namespace morvell;
using morvell::sim::testing::SimLine;
using morvell::sim::transducer::Transducer;

namespace {

constexpr int kPort = 15;
const char kSeed[] =
    "[transducer]\naddress = 2\nvariant = 0x18\npassword1 = 4321\nstop_curve_mask = 81 80\n"
    "[transducer]\naddress = 5\nvariant = 0x17\nversion = 23\nstop_curve_mask = 81 80\n";

struct TChannel {
  int32_t handle;
  ~TChannel() {
    if (handle != IO4710_NO_CHANNEL) comCloseDevice(handle);
  }
};

QPushButton* Button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(QLatin1String(name)); }

uint32_t Checked(QListWidget* list) {
  uint32_t mask = 0;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) mask |= 1u << i;
  return mask;
}

}  // namespace

class ProfileWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }

  void profileConfigurationIsEditedWrittenAndRead() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    TChannel channel{comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr)};
    QVERIFY(channel.handle != IO4710_NO_CHANNEL);
    settings::ProfilesTypeMask.Write(0x5);
    settings::ProfilesIntervalType.Write(7);  // no item of the drop-down
    settings::ProfilesRecordInterval.Write(30);
    settings::ProfilesStopSetting.Write(0x8001);
    settings::RecordAfterStop.Write(12);
    settings::CircularStartStopProfile.Write(0);

    TfmProfillesConfigForm window;
    window.Prepare(channel.handle, 2, {});
    window.show();
    auto* fields = window.findChild<QListWidget*>("ProfilesMaskCheckList");
    auto* stops = window.findChild<QListWidget*>("SettingSttopMaskCheckBox");
    auto* unit = window.findChild<QComboBox*>("ProfilesIntervalTypeComboBox");
    auto* interval = window.findChild<QSpinBox*>("IntervalEdit");
    QCOMPARE(fields->count(), 21);
    QCOMPARE(fields->item(0)->text(), QStringLiteral("Ток фаза A"));
    QCOMPARE(stops->item(15)->text(), QStringLiteral("Уставка16"));
    QCOMPARE(Checked(fields), 0x5u);
    QCOMPARE(Checked(stops), 0x8001u);
    QCOMPARE(interval->value(), 30);
    QCOMPARE(window.findChild<QSpinBox*>("RecordsAfterStop")->value(), 12);
    // An interval type without an item stays as it is, named as unknown.
    QCOMPARE(unit->currentText(), QStringLiteral("Неизвестный тип (7)"));
    interval->setValue(70000);
    QCOMPARE(interval->value(), 65535);

    // Edited and written with the password: the device holds it.
    fields->item(18)->setCheckState(Qt::Checked);
    unit->setCurrentIndex(1);
    interval->setValue(60);
    QSignalSpy done(&window, &TfmProfillesConfigForm::Done);
    service_.Answer(QStringLiteral("4321"));
    QTest::mouseClick(Button(window, "SaveButton"), Qt::LeftButton);
    QVERIFY(done.wait(10000));
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    sim.withTransducer(2, [](Transducer& t) {
      QCOMPARE(t.profileConfig().mask, 0x40005u);
      QCOMPARE(int(t.profileConfig().intervalType), 1);
      QCOMPARE(int(t.profileConfig().interval), 60);
      QCOMPARE(int(t.profileConfig().afterStop), 12);
    });
    QCOMPARE(settings::ProfilesTypeMask.Read(), 0x40005);

    // A cancelled password: the settings keep the new values, nothing is sent.
    sim.clearRequests();
    interval->setValue(90);
    service_.Answer(QVariant());
    QTest::mouseClick(Button(window, "SaveButton"), Qt::LeftButton);
    QCOMPARE(settings::ProfilesRecordInterval.Read(), 90);
    for (const auto& r : sim.requests()) QVERIFY(r.command != 48);

    // Read: the device's values in the controls, the settings unchanged.
    std::string error;
    QVERIFY(sim.line(1).configureDevice(2, "profile_config", "0x3,0,15,0x2,3", error));
    QTest::mouseClick(Button(window, "ReadButton"), Qt::LeftButton);
    QVERIFY(done.wait(10000));
    QCOMPARE(Checked(fields), 0x3u);
    QCOMPARE(interval->value(), 15);
    QCOMPARE(unit->currentIndex(), 0);
    QCOMPARE(unit->count(), 2);
    QCOMPARE(settings::ProfilesRecordInterval.Read(), 90);

    // An unknown interval type read from the device is shown as such and
    // written back unchanged.
    QVERIFY(sim.line(1).configureDevice(2, "profile_config", "0x3,5,15,0x2,3", error));
    QTest::mouseClick(Button(window, "ReadButton"), Qt::LeftButton);
    QVERIFY(done.wait(10000));
    QCOMPARE(unit->currentText(), QStringLiteral("Неизвестный тип (5)"));
    service_.Answer(QStringLiteral("4321"));
    QTest::mouseClick(Button(window, "SaveButton"), Qt::LeftButton);
    QVERIFY(done.wait(10000));
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    sim.withTransducer(2, [](Transducer& t) { QCOMPARE(int(t.profileConfig().intervalType), 5); });
    QCOMPARE(settings::ProfilesIntervalType.Read(), 5);

    // Start and stop to the broadcast address once the box is ticked.
    window.findChild<QCheckBox*>("CircularStartStopCheckBox")->setChecked(true);
    QCOMPARE(settings::CircularStartStopProfile.Read(), 1);
    sim.clearRequests();
    QTest::mouseClick(Button(window, "StopButton"), Qt::LeftButton);
    QVERIFY(done.wait(10000));
    QVERIFY(sim.waitForRequests(1));
    QCOMPARE(int(sim.requests().back().command), 51);
    QCOMPARE(int(sim.requests().back().address), 0xFF);

    // Clear: zeros in the controls and the settings, the device untouched.
    QTest::mouseClick(Button(window, "ClearButton"), Qt::LeftButton);
    QCOMPARE(Checked(fields), 0u);
    QCOMPARE(settings::ProfilesTypeMask.Read(), 0);
    sim.withTransducer(2, [](Transducer& t) { QCOMPARE(t.profileConfig().mask, 0x3u); });
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    window.close();
  }

  void curveStopBoxesFollowTheVariant() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort});
    TChannel channel{comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr)};
    QVERIFY(channel.handle != IO4710_NO_CHANNEL);

    // Variant 0x18: sixteen setpoints, mask 81 80 ticks boxes 1, 8 and 16.
    TfmCfgStopCurve v18;
    QVERIFY(v18.Prepare(channel.handle, 2));
    QCOMPARE(v18.findChild<QLabel*>("xLabel1")->text(), QStringLiteral("Активизация уставки 1"));
    QVERIFY(v18.findChild<QCheckBox*>("LMDCheckBox7")->isEnabled());
    QVERIFY(v18.findChild<QCheckBox*>("LMDCheckBox7")->isChecked());
    QVERIFY(v18.findChild<QCheckBox*>("Crash_AI_MAXCUR_2")->isChecked());  // box 8
    QVERIFY(v18.findChild<QCheckBox*>("Crash_MAX_CURRENT")->isChecked());

    // Another variant: box 16 unused, bit 7 of byte 0 written back as read.
    TfmCfgStopCurve v17;
    QVERIFY(v17.Prepare(channel.handle, 5));
    auto* box16 = v17.findChild<QCheckBox*>("LMDCheckBox7");
    QVERIFY(!box16->isEnabled());
    QVERIFY(!box16->isChecked());
    QCOMPARE(v17.findChild<QLabel*>("xLabel16")->text(), QStringLiteral("Не используется"));
    QCOMPARE(v17.findChild<QLabel*>("xLabel1")->text(), QStringLiteral("Превышение максимального тока"));
    QVERIFY(v17.findChild<QCheckBox*>("Crash_FORHIGH_TC6")->isChecked());  // byte 1 bit 7
    v17.findChild<QCheckBox*>("Crash_MAX_VOLTAGE")->setChecked(true);
    QSignalSpy done(&v17, &TfmCfgStopCurve::Done);
    QTest::mouseClick(Button(v17, "SaveButton"), Qt::LeftButton);
    QVERIFY(done.wait(10000));
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    sim.withTransducer(5, [](Transducer& t) { QCOMPARE(t.stopCurveMask(), (std::array<uint8_t, 2>{0x83, 0x80})); });

    // Curve buffers: 8 buffers hold 5461 records each; 5462 is refused and the field goes back to 1.
    v17.findChild<QDoubleSpinBox*>("CurveBufferCount")->setValue(8);
    auto* records = v17.findChild<QDoubleSpinBox*>("StopCurveRecord");
    records->setValue(5462);
    sim.clearRequests();
    QTest::mouseClick(Button(v17, "SetCurveBufferCount"), Qt::LeftButton);
    QVERIFY(done.wait(10000));
    QCOMPARE(records->value(), 1.0);
    QCOMPARE(service_.MessageTexts().last(),
             QStringLiteral("Колличество записей до останова больше чем вмещает 1 буфер"));
    for (const auto& r : sim.requests()) QVERIFY(r.command != 45);
    records->setValue(5461);
    QTest::mouseClick(Button(v17, "SetCurveBufferCount"), Qt::LeftButton);
    QVERIFY(done.wait(10000));
    QVERIFY(sim.waitForRequests(2));
    // Written, then read back.
    const auto requests = sim.requests();
    QVERIFY(std::any_of(requests.begin(), requests.end(), [](const auto& r) { return r.command == 45; }));
    QCOMPARE(int(requests.back().command), 34);

    // No device: the window is not shown and says so.
    TfmCfgStopCurve none;
    const int before = service_.Count(TShownKind::Error);
    QVERIFY(!none.OpenForDevice(channel.handle, 9));
    QVERIFY(!none.isVisible());
    QCOMPARE(service_.Count(TShownKind::Error), before + 1);
    QCOMPARE(service_.MessageTexts().last(), QStringLiteral("Конфигурация останова аварийной кривой не получена"));
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService service_;
};

QTEST_MAIN(ProfileWindowsTest)
#include "tst_profilewindows.moc"
