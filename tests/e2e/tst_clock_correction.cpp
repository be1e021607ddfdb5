// Putting a transducer's clock right from the main window: "Коррекция часов "
// asks the address, opens the clock window for the device, "Установить"
// sets the clock from the PC's on a whole second and reads it back, and
// "Синхронизация времени широковещательная" opens the minute
// synchronisation ready to start.
#include "config/fmmsensortime.h"
#include "config/fmmsynktime.h"
#include "core/commandtable.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "main/fmmmain.h"
#include "mainwindowrig.h"
#include "modalhelper.h"
#include "ui/questions.h"
#include "windowlist.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cmath>

using namespace morvell;
using morvell::testing::TMainWindowRig;
using morvell::testing::WhenModalShown;

namespace {

// The device's clock an hour and a half ahead of the PC's.
constexpr char kSeed[] = "[transducer]\naddress = 5\nvariant = 0x18\nclock_offset = 5400\n";

}  // namespace

class ClockCorrection : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;
  TScriptedMessageService& service_ = rig_.service;

  double DeviceAheadMs() {
    double ahead = 0;
    rig_.Sim().withTransducer(5, [&](sim::transducer::Transducer& t) {
      ahead = std::chrono::duration<double, std::milli>(t.clock().offset()).count();
    });
    return ahead;
  }

 private slots:
  void initTestCase() { rig_.Prepare(kSeed, {.wireTime = true}); }
  void cleanupTestCase() { rig_.Release(); }

  void setTheClockFromTheMenu() {
    QVERIFY(rig_.Start(RegisterProgramWindows));
    SetAddressAsked(false);
    SetOneSensor(false);
    service_.Answer(QStringLiteral("5"));
    QString diff;
    WhenModalShown([&](QWidget* modal) {
      auto* window = qobject_cast<TfmSensorTime*>(modal);
      QVERIFY(window != nullptr);
      window->findChild<QPushButton*>(QStringLiteral("ButtonSetTime"))->click();
      auto* label = window->findChild<QLabel*>(QStringLiteral("DiffTime"));
      QTest::qWaitFor([&] { return !window->Busy() && !label->text().isEmpty(); }, 20000);
      diff = label->text();
      window->close();
    });
    QVERIFY(rig_.Trigger(TCommand::ClockCorrection));
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    QVERIFY2(diff.mid(1).startsWith(QString::fromUtf8(" 0 сек,")), qPrintable(diff));
    // On the wall clock a loaded machine may send late; the exact instant is
    // checked on the fake clock by the clock engine's tests.
    QVERIFY2(std::abs(DeviceAheadMs()) <= 250, qPrintable(QString::number(DeviceAheadMs())));

    bool opened = false;
    WhenModalShown([&](QWidget* modal) {
      auto* window = qobject_cast<TfmSynkTime*>(modal);
      QVERIFY(window != nullptr);
      opened = window->findChild<QPushButton*>(QStringLiteral("SinkButton"))->isEnabled() && !window->Running();
      window->close();
    });
    QVERIFY(rig_.Trigger(TCommand::SecondSyncBroadcast));
    QVERIFY(opened);
    rig_.Stop();
  }
};

QTEST_MAIN(ClockCorrection)
#include "tst_clock_correction.moc"
