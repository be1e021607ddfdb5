// The clock correction window offscreen against the simulated line with wire
// time on: the opening state, the set from the PC's clock followed by the
// read, the broadcast box, the time password asked and cancelled, and the
// hand-typed season read back.
#include "config/fmmsensortime.h"
#include "config/fmmsynktime.h"
#include "core/messageservice.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "childcontrol.h"
#include "io4710.h"
#include "modalhelper.h"
#include "sim_line.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

constexpr int kPort = 17;
constexpr char kSeed[] =
    "[transducer]\naddress = 1\nvariant = 0x17\nversion = 30\npassword1 = 4321\nclock_offset = 3600\n"
    "power_on = 2024-03-04 05:06:07\npower_off = 2024-03-03 23:59:58\n";

using morvell::testing::Child;
QString Value(QWidget& w, const char* name) { return Child<QLabel>(w, name)->text(); }

TSensorType Series17() {
  TSensorType identity{};
  identity.model = 0x4710;
  identity.variant = 0x17;
  identity.version = 30;
  return identity;
}

// How far the set clock may stand from the PC's here, on the wall clock: the
// set is timed to the millisecond, but a loaded machine delays the thread
// that sends it (by 150 ms has been seen). The send moment and the wire-time
// correction are checked exactly on the fake clock (ClockRules tests); this
// catches a set a second or more off.
constexpr double kSetTolerance = 250;

double DeviceAheadMs(SimLine& sim) {
  double ahead = 0;
  sim.withTransducer(1, [&](sim::transducer::Transducer& t) {
    ahead = std::chrono::duration<double, std::milli>(t.clock().offset()).count();
  });
  return ahead;
}

}  // namespace

class SensorTimeTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  TScriptedMessageService service_;

 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    service_.Clear();
  }

  void setReadAndSeasonAgainstTheLine() {
    TMessageServiceScope scope(service_);
    SimLine sim(kSeed, {.comPort = kPort, .wireTime = true});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    settings::SetTimeAddressFF.Write(true);

    TfmSensorTime window;
    bool driven = false;
    morvell::testing::WhenModalShown([&](QWidget* modal) {
      QCOMPARE(modal, &window);
      Drive(window, sim, channel);
      driven = true;
      window.done(QDialog::Rejected);
    });
    QVERIFY(window.OpenForDevice(channel, 1, Series17()));
    QVERIFY(driven);
    comCloseDevice(channel);
  }

 private:
  void Drive(TfmSensorTime& w, SimLine& sim, int32_t channel) {
    // Opening: values cleared, broadcast off (and its setting), transitions box on and clear.
    QCOMPARE(Value(w, "DiffTime"), QString());
    QCOMPARE(Value(w, "LabelSenTime"), QString());
    QVERIFY(!settings::SetTimeAddressFF.Read());
    auto* setSeason = Child<QCheckBox>(w, "SetSeason");
    auto* broadcast = Child<QCheckBox>(w, "CircularAddressCheckBox");
    QVERIFY(setSeason->isEnabled() && !setSeason->isChecked());
    QVERIFY(!broadcast->isChecked());

    // The broadcast box clears and disables the transitions box, and is kept in the setting.
    setSeason->setChecked(true);
    broadcast->setChecked(true);
    QVERIFY(settings::SetTimeAddressFF.Read());
    QVERIFY(!setSeason->isEnabled() && !setSeason->isChecked());
    broadcast->setChecked(false);
    QVERIFY(setSeason->isEnabled());
    QVERIFY(!settings::SetTimeAddressFF.Read());

    // The time password is asked for this series; a cancel leaves the device alone.
    sim.clearRequests();
    QTest::mouseClick(Child<QPushButton>(w, "ButtonSetTime"), Qt::LeftButton);
    QCOMPARE(service_.Count(TShownKind::AskText), 1);
    QVERIFY(!w.Busy());
    QVERIFY(sim.requests().empty());

    // The set with the password, then the read of every value.
    service_.Answer(QStringLiteral("4321"));
    QTest::mouseClick(Child<QPushButton>(w, "ButtonSetTime"), Qt::LeftButton);
    QVERIFY(w.Busy());
    QVERIFY(!Child<QPushButton>(w, "ButtonGetTime")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!Value(w, "DiffTime").isEmpty() && !w.Busy(), 20000);
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    QVERIFY2(std::abs(DeviceAheadMs(sim)) <= kSetTolerance, qPrintable(QString::number(DeviceAheadMs(sim))));
    QVERIFY2(Value(w, "DiffTime").mid(1).startsWith(QString::fromUtf8(" 0 сек,")), qPrintable(Value(w, "DiffTime")));
    QVERIFY(Value(w, "LabelPowerON").contains(QStringLiteral("2024")));
    QVERIFY(!Value(w, "LabelSysTime").isEmpty());
    // Transitions off for this series: the summer bytes were cleared.
    QCOMPARE(Value(w, "SensorSummer"), QString::fromUtf8("Переход запрещен."));
    QVERIFY(Child<QPushButton>(w, "ButtonSetTime")->isEnabled());

    // A number typed beyond a field's limits: the nearer one at once.
    auto* month = Child<QSpinBox>(w, "SummerMonth");
    month->selectAll();
    QTest::keyClicks(month, QStringLiteral("13"));
    QCOMPARE(month->value(), 12);
    auto* hour = Child<QSpinBox>(w, "VinterHour");
    hour->selectAll();
    QTest::keyClicks(hour, QStringLiteral("24"));
    QCOMPARE(hour->value(), 23);

    // The hand-typed season, read back.
    const int typed[6] = {4, 1, 3, 9, 5, 2};
    const char* fields[6] = {"SummerMonth", "SummerDay", "SummerHour", "VinterMonth", "VinterDay", "VinterHour"};
    for (int i = 0; i < 6; ++i) Child<QSpinBox>(w, fields[i])->setValue(typed[i]);
    QTest::mouseClick(Child<QPushButton>(w, "RxSpeedButton1"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 10000);
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    TSensorSeason back{};
    QCOMPARE(ipcGetSeason(channel, 1, &back), 1);
    const TSensorSeason expected{4, 1, 3, 9, 5, 2};
    QVERIFY(std::memcmp(&back, &expected, sizeof back) == 0);
  }
};

QTEST_MAIN(SensorTimeTest)
#include "tst_sensortime.moc"
