// The RK3742 journal, clock and fixed data windows offscreen against the
// simulated module: the journal's two readings in the grid, the mask kept
// otherwise than written, the fixed data, and the three windows opened by
// the RK3742 window in front of it and closed with it.
#include "core/scriptedmessageservice.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "childcontrol.h"
#include "controlclicks.h"
#include "io4710.h"
#include "modalhelper.h"
#include "modules/rk3742/fmmrk3742.h"
#include "modules/modulelamp.h"
#include "modules/rk3742/fmmfixeddata.h"
#include "modules/rk3742/fmmuso37402jornal.h"
#include "modules/rk3742/fmmuso3742time.h"
#include "modules/rk3742/rk3742texts.h"
#include "modules/rk3742/rk3742windows.h"
#include "modules/rules/statuslamps.h"
#include "rk3742seed.h"
#include "sim_line.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace morvell;
using namespace morvell::rk3742test;
using morvell::sim::testing::SimLine;
using morvell::testing::Child;
using morvell::testing::Click;
using morvell::testing::Enabled;
using morvell::testing::Text;
using morvell::testing::WhenModalShown;
using morvell::testing::WhenTrue;

namespace {

// The COM port the SimLine listens on and comOpenDevice opens; both must agree.
constexpr int kPort = 17;

// Each test clicks a button and then waits, up to 20000 ms, until it is enabled again before
// checking results.
void WaitEnabled(QWidget* w, const char* name) { QTRY_VERIFY_WITH_TIMEOUT(Enabled(w, name), 20000); }

}  // namespace

class Rk3742WindowsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  TScriptedMessageService service_;
  // Optional so init can install the scripted message service anew for each test and cleanup can
  // remove it.
  std::optional<TMessageServiceScope> scope_;
  // A fresh simulated line per test, reset in cleanup only after the channel on it is closed.
  std::optional<SimLine> sim_;
  int32_t channel_ = IO4710_NO_CHANNEL;

  // The texts the scripted service showed, in showing order, filtered by kind.
  QStringList Shown(TShownKind kind) {
    QStringList texts;
    for (const TShown& s : service_.Shown())
      if (s.kind == kind) texts << s.text;
    return texts;
  }

 private slots:
  // The windows are registered and created once for all tests; each test finds them by class name.
  void initTestCase() {
    RegisterRk3742Windows(Windows());
    Windows().CreateAll();
  }
  void cleanupTestCase() { Windows().DestroyAll(); }
  void init() {
    // Points user settings at the temporary directory, away from the real ones.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    // Cleared so Shown reports only this test's messages.
    service_.Clear();
    scope_.emplace(service_);
    sim_.emplace(Rk3742Seed(), morvell::sim::testing::SimLineOptions{.comPort = kPort});
    channel_ = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
  }
  void cleanup() {
    // Closes any of the three windows a test left open before the channel and the line go away.
    for (const char* name : {"TfmUso37402Jornal", "TfmmUso3742Time", "TfmFixedData"})
      if (QWidget* w = Windows().Window(QLatin1String(name))) w->close();
    comCloseDevice(channel_);
    sim_.reset();
    scope_.reset();
  }

  void journalBothReadingsAndTheMask() {
    auto* w = Windows().Find<TfmUso37402Jornal>(QStringLiteral("TfmUso37402Jornal"));
    QVERIFY(w);
    w->OpenFor(channel_, kModule, nullptr);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    auto* grid = Child<QTableWidget>(w, "Grid");
    // Ten columns: the record number, the eight inputs in columns 1 to 8, and the time in column
    // 9.
    QCOMPARE(grid->columnCount(), 10);
    QCOMPARE(grid->horizontalHeaderItem(8)->text(), Utf8(rk3742texts::kInput8));
    Click(w, "ButtonView");
    WaitEnabled(w, "ButtonView");
    QCOMPARE(grid->rowCount(), 3);
    // 3 normal records of 0 emergency ones, the counts the engine test reads from the seed.
    QCOMPARE(Text(w, "LabelSize"), QStringLiteral("3") + Utf8(rk3742texts::kOf) + QStringLiteral("0"));
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1"));
    QStringList marks;
    for (int c = 1; c <= 8; ++c) marks << grid->item(0, c)->text();
    // Record 1's inputs 0x81 as eight marks in columns 1 to 8.
    QCOMPARE(marks.join(QString()), QStringLiteral("10000001"));
    QVERIFY(grid->item(2, 9)->text().contains(Utf8(rk3742texts::kTimeSeparator)));
    QDir().mkpath(QStringLiteral(MORVELL_TEST_ARTEFACTS));
    // Saves a screenshot into the artefacts directory created just before.
    w->grab().save(QStringLiteral(MORVELL_TEST_ARTEFACTS "/module-rk3742-journal.png"));

    // The emergency journal is empty: its error is shown and the grid is emptied.
    Click(w, "ButtonEmergency");
    WaitEnabled(w, "ButtonEmergency");
    QCOMPARE(Shown(TShownKind::Error), QStringList{Utf8(rk3742texts::kEmergencyEmpty)});
    QCOMPARE(grid->rowCount(), 0);

    // The mask 0x05 kept as 0x04.
    Child<QCheckBox>(w, "CheckMask1")->setChecked(true);
    // Boxes 1 and 3 make 0x05; once read back, box 1 clears and box 3 stays, so box n stands for
    // bit n-1.
    Child<QCheckBox>(w, "CheckMask3")->setChecked(true);
    sim_->injectFault(kModule, "alter-write once field=journal_mask bytes=04");
    Click(w, "ButtonMaskWrite");
    WaitEnabled(w, "ButtonMaskWrite");
    QCOMPARE(Shown(TShownKind::Exception), QStringList{Utf8(rk3742texts::kMaskMismatch)});
    Click(w, "ButtonMaskRead");
    WaitEnabled(w, "ButtonMaskRead");
    QVERIFY(!Child<QCheckBox>(w, "CheckMask1")->isChecked());
    QVERIFY(Child<QCheckBox>(w, "CheckMask3")->isChecked());
  }

  void fixedDataAndClock() {
    // Nine parameter bytes with byte 4 at 1, sent directly as the fixation command; ipcCmdRun must
    // return 1.
    uint8_t p[9] = {0, 0, 0, 0, 1};
    QCOMPARE(ipcCmdRun(channel_, kModule, IO_RKCMD_3742_FIX, p, nullptr, 0, 0, 0), 1);
    auto* fixed = Windows().Find<TfmFixedData>(QStringLiteral("TfmFixedData"));
    fixed->OpenFor(channel_, kModule, nullptr);
    Click(fixed, "ButtonRead");
    WaitEnabled(fixed, "ButtonRead");
    // Counter5 and Counter8 show the values the engine test reads as counters[0] and counters[3].
    QCOMPARE(Text(fixed, "Counter5"), QStringLiteral("5"));
    QCOMPARE(Text(fixed, "Counter8"), QString::number(0x01020304));
    // Inputs 0x81: input 1 is on and input 2 off.
    QCOMPARE(LookOf(Child<QLabel>(fixed, "Input1")), modules::kLookOn);
    QCOMPARE(LookOf(Child<QLabel>(fixed, "Input2")), modules::kLookOff);
    // The fixation's time has no fraction: no milliseconds after the seconds.
    QCOMPARE(Text(fixed, "LabelTime").count(Utf8(rk3742texts::kMsSeparator)), 1);

    auto* clock = Windows().Find<TfmmUso3742Time>(QStringLiteral("TfmmUso3742Time"));
    clock->OpenFor(channel_, kModule, nullptr);
    // With power times checked the read fills the power-on label; unchecked, the next read leaves
    // it empty.
    Child<QCheckBox>(clock, "CheckPowerTimes")->setChecked(true);
    Click(clock, "ButtonRead");
    WaitEnabled(clock, "ButtonRead");
    QVERIFY(!Text(clock, "LabelSenTime").isEmpty());
    QVERIFY(!Text(clock, "LabelSysTime").isEmpty());
    QVERIFY(!Text(clock, "LabelPowerON").isEmpty());
    Child<QCheckBox>(clock, "CheckPowerTimes")->setChecked(false);
    Click(clock, "ButtonRead");
    WaitEnabled(clock, "ButtonRead");
    QVERIFY(Text(clock, "LabelPowerON").isEmpty());
    // Neither clock read raised an exception message.
    QVERIFY(Shown(TShownKind::Exception).isEmpty());
  }

  void openedInFrontOfTheRk3742WindowAndClosedWithIt() {
    TfmRK3742 window;
    bool opened = false;
    // ShowModule runs modally, so the steps are queued before it: click Journal, wait for the
    // journal to show, read it, note whether its grid got 3 rows, and reject the module window so
    // ShowModule returns.
    WhenModalShown([&](QWidget* w) {
      Click(w, "ButtonJournal");
      auto* journal = Windows().Window(QStringLiteral("TfmUso37402Jornal"));
      WhenTrue([journal] { return journal->isVisible(); }, [&, w, journal] {
        // Usable while the module window runs modally.
        Click(journal, "ButtonView");
        WhenTrue([journal] { return Enabled(journal, "ButtonView"); }, [&, w, journal] {
          opened = Child<QTableWidget>(journal, "Grid")->rowCount() == 3;
          static_cast<QDialog*>(w)->reject();
        });
      });
    });
    QVERIFY(window.ShowModule(channel_, kModule));
    QVERIFY(opened);
    // Closing the module window must have hidden the journal window too.
    QVERIFY(!Windows().Window(QStringLiteral("TfmUso37402Jornal"))->isVisible());
  }
};

QTEST_MAIN(Rk3742WindowsTest)
#include "tst_rk3742windows.moc"
