// A discrete input module from the main window: "УСО" → "RK3742" asks the
// address and opens the module's window; its reading cycle shows the
// module's values, the module type and each read in the status bar; the
// counter test window opened from it answers while the module window is
// modal; closing the window stops the cycle and clears the status bar.
#include "core/commandtable.h"
#include "core/mainwindowservice.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "devices/devicecatalogue.h"
#include "io4710.h"
#include "main/fmmmain.h"
#include "mainwindowrig.h"
#include "modalhelper.h"
#include "modules/rk3742/countertestwindow.h"
#include "modules/rk3742/fmmrk3742.h"
#include "ui/questions.h"
#include "windowlist.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace morvell;
using morvell::testing::TMainWindowRig;
using morvell::testing::WhenModalShown;

namespace {

constexpr char kSeed[] =
    "[rk3742]\naddress = 0x11\nsoftware = 242\ninputs = 0x81\ncounter3 = 1234\n"
    "test_counters = 10,20,30,40,50,11,21,31,41,51\n";

}  // namespace

class ModulePanel : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;
  TScriptedMessageService& service_ = rig_.service;

 private slots:
  void initTestCase() { rig_.Prepare(kSeed); }
  void cleanupTestCase() { rig_.Release(); }

  void discreteInputsFromTheModuleMenu() {
    QVERIFY(rig_.Start(RegisterProgramWindows));
    settings::SleepRead.Write(50);
    SetAddressAsked(false);
    service_.Answer(QStringLiteral("11"));
    QString caption, counter7, typePanel, readPanel, testState;
    bool testShown = false;
    WhenModalShown([&](QWidget* modal) {
      auto* window = qobject_cast<TfmRK3742*>(modal);
      QVERIFY(window != nullptr);
      caption = window->windowTitle();
      window->findChild<QPushButton*>(QStringLiteral("ButtonRead"))->click();
      auto* counter = window->findChild<QLabel*>(QStringLiteral("Counter7"));
      QVERIFY(QTest::qWaitFor([&] { return !counter->text().isEmpty(); }, 20000));
      counter7 = counter->text();
      typePanel = MainWindowService()->StatusText(TStatusPanel::Devices);
      readPanel = MainWindowService()->StatusText(TStatusPanel::Reading);
      QTest::mouseClick(window->findChild<QLabel*>(QStringLiteral("LabelCounters")), Qt::LeftButton);
      auto* test = Windows().Find<Tfmm3742Test>(QStringLiteral("Tfmm3742Test"));
      testShown = test->isVisible() && !test->isModal();
      // Not blocked by the modal module window: its buttons take clicks.
      QTest::mouseClick(test->findChild<QPushButton*>(QStringLiteral("ButtonState")), Qt::LeftButton);
      auto* state = test->findChild<QLabel*>(QStringLiteral("LabelState"));
      QVERIFY(QTest::qWaitFor([&] { return !state->text().isEmpty(); }, 20000));
      testState = state->text();
      test->close();
      window->close();
    });
    QVERIFY(rig_.Trigger(TCommand::RK3742));
    QCOMPARE(caption, DeviceTypeName(IO_RK3742));  // the catalogue's name
    QCOMPARE(counter7, QStringLiteral("1234"));
    QVERIFY2(typePanel.contains(QStringLiteral("3742")), qPrintable(typePanel));
    QVERIFY2(readPanel.contains(QStringLiteral("11")), qPrintable(readPanel));
    QVERIFY(testShown);
    QCOMPARE(testState, QStringLiteral("00000000,00000000"));
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    QCOMPARE(MainWindowService()->StatusText(TStatusPanel::Reading).trimmed(), QString());
    rig_.Stop();
  }
};

QTEST_MAIN(ModulePanel)
#include "tst_module_panel.moc"
