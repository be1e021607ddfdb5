// Setpoints from the main window: "Уставки" asks the address and opens the
// editor "Конфигурация ТУ" for a variant 0x18 transducer, which reads the
// device's setting records, and the classic window "Уставки" for a variant
// 0x03 transducer, already filled from its setpoint block.
#include "config/fmmmsettingtc.h"
#include "config/fmmustavki.h"
#include "core/commandtable.h"
#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "main/fmmmain.h"
#include "mainwindowrig.h"
#include "modalhelper.h"
#include "ui/questions.h"
#include "windowlist.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTest>

using namespace morvell;
using morvell::testing::TMainWindowRig;
using morvell::testing::WhenModalShown;

namespace {

// Seed for the simulated line: two transducers of different variants at addresses 3 and 1, so the
// same command opens a different window for each. The byte rows are handed to the simulation as
// written, and the values compared below are what the windows show from them.
constexpr char kSeed[] =
    "[transducer]\naddress = 3\nvariant = 0x18\nsettings = 00 01 88 13 00 01 00 00 01\n"
    "[transducer]\naddress = 1\nvariant = 0x03\n"
    "setpoints = D0 07 98 08 30 07 10 27 20 4E 00 00 00 00 81 05 0A 02 00 14 00 00 00\n";

}  // namespace

class Setpoints : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;
  // Binds to the rig's own message service. This is valid because rig_ is declared above service_,
  // so members initialised in declaration order build it first.
  TScriptedMessageService& service_ = rig_.service;

 private slots:
  void initTestCase() { rig_.Prepare(kSeed); }
  void cleanupTestCase() { rig_.Release(); }

  // Two runs of one command in sequence, the first answered with address 3 and the second with
  // address 1, each with its own modal handler set up before its Trigger.
  void theButtonOpensTheWindowOfTheDevice() {
    QVERIFY(rig_.Start(RegisterProgramWindows));
    SetAddressAsked(false);
    SetOneSensor(false);
    // The answer is queued before the command runs, so the address question finds "3" waiting.
    service_.Answer(QStringLiteral("3"));
    QString type;
    double value = -1;
    // Runs once the modal editor is shown. Trigger returns only after the handler closes it, so
    // the captured values are filled when the comparisons run.
    WhenModalShown([&](QWidget* modal) {
      auto* editor = qobject_cast<TfmmSettingTC*>(modal);
      QVERIFY(editor != nullptr);
      auto* read = editor->findChild<QAction*>(QStringLiteral("ReadAction"));
      read->trigger();
      // The wait's result is not checked. If the read never ends within 20 s, the stale combo and
      // spin values reach the comparisons below, which then fail.
      QTest::qWaitFor([&] { return read->isEnabled(); }, 20000);
      type = editor->findChild<QComboBox*>(QStringLiteral("SettingTypeComboBox"))->currentText();
      value = editor->findChild<QDoubleSpinBox*>(QStringLiteral("SettingValueCalcEdit"))->value();
      editor->close();
    });
    QVERIFY(rig_.Trigger(TCommand::ButtonSetpoints));
    QCOMPARE(type, QString::fromUtf8("Max ток"));
    QCOMPARE(value, 5.0);

    SetAddressAsked(false);
    service_.Answer(QStringLiteral("1"));
    // Starts at -1 so that a window that never opened fails the comparison instead of passing with
    // a default.
    double current = -1;
    WhenModalShown([&](QWidget* modal) {
      auto* window = qobject_cast<TfmUstavki*>(modal);
      QVERIFY(window != nullptr);
      current = window->findChild<QDoubleSpinBox*>(QStringLiteral("MaxCurrentEdit"))->value();
      window->close();
    });
    QVERIFY(rig_.Trigger(TCommand::ButtonSetpoints));
    QCOMPARE(current, 2.0);
    // Error messages are counted over both commands together.
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    rig_.Stop();
  }
};

QTEST_MAIN(Setpoints)
#include "tst_setpoints.moc"
