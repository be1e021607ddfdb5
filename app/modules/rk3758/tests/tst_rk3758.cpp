// The temperature converter window offscreen against the simulated line:
// three sensors, the second silent, through "Температура"; the read
// time-out given back after closing and after a failed opening; closing
// ends the older reading loop; the setpoint edits.
#include "childcontrol.h"
#include "controlclicks.h"
#include "core/fixedpause.h"
#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "librarypauses.h"
#include "modalhelper.h"
#include "modules/modulelamp.h"
#include "modules/rk3758/fmm3758.h"
#include "rk3758seed.h"
#include "rk3758texts.h"
#include "sim_line.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace morvell;
using namespace morvell::rk3758test;
using morvell::sim::testing::SimLine;
using morvell::testing::Child;
using morvell::testing::Click;
using morvell::testing::Text;
using morvell::testing::WhenTrue;
namespace texts = morvell::rk3758::texts;

namespace {

// The simulated line's COM port; init passes it to both SimLine and comOpenDevice, so they must
// match.
constexpr int kPort = 16;
constexpr int kMarkTimeout = 777;  // the channel's own read time-out, to see it come back

// Returns the rows of "ListSensors" as text, top to bottom, for comparison with the expected
// "number;identifier;value;state" rows.
QStringList ListLines(QWidget* w) {
  QStringList lines;
  auto* list = Child<QListWidget>(w, "ListSensors");
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

}  // namespace

class Rk3758WindowTest : public QObject {
  Q_OBJECT

 private:
  // One directory for the whole test object, so settings written in one test function are still
  // there in the next.
  QTemporaryDir dir_;
  TScriptedMessageService service_;
  // Optional so that init can build each of these afresh and cleanup can destroy them in a chosen
  // order.
  std::optional<TMessageServiceScope> scope_;
  std::optional<SimLine> sim_;
  std::optional<TRecordedPauses> pauses_;
  std::optional<morvell::testing::TLibraryPauses> libraryPauses_;
  int32_t channel_ = IO4710_NO_CHANNEL;

  // The time-out the channel has now (put back as it was).
  int32_t TimeoutNow() {
    // The value returned is taken as the time-out before this write; the next call puts it back,
    // so the probe leaves the channel unchanged.
    const int32_t now = comSetTimeOutConstant(channel_, kMarkTimeout);
    comSetTimeOutConstant(channel_, now);
    return now;
  }

 private slots:
  void init() {
    // Settings go to the temporary directory before the first write, so the user's own settings
    // are untouched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    settings::SleepRead.Write(40);
    service_.Clear();
    scope_.emplace(service_);
    pauses_.emplace();
    libraryPauses_.emplace();
    sim_.emplace(Rk3758Seed(), morvell::sim::testing::SimLineOptions{.comPort = kPort});
    channel_ = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
    // The marked time-out lets each test check that the window gave the channel back as it found
    // it.
    comSetTimeOutConstant(channel_, kMarkTimeout);
  }
  void cleanup() {
    // The channel is closed before the simulated line it opened on is torn down.
    comCloseDevice(channel_);
    sim_.reset();
    libraryPauses_.reset();
    pauses_.reset();
    scope_.reset();
  }

  // The window's time-out must be 3000 while it is open. In the expected rows the silent second
  // sensor shows ERR, and "CheckRound" stays disabled while temperatures run. A second click stops
  // the run, clears the list and enables "CheckRound" again.
  void threeSensorsOneSilent() {
    Tfm3758 window;
    bool shown = false, stopped = false;
    int32_t whileOpen = 0;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      whileOpen = TimeoutNow();
      Click(w, "ButtonTemperature");
      WhenTrue([w] { return ListLines(w).size() == 3; }, [&, w] {
        shown = ListLines(w) == QStringList{"01;8000075CA21028;25.0625;OK", "02;8100075CA21128;21.5000;ERR",
                                            "03;8200075CA21228;-3.2500;OK"} &&
                Text(w, "LabelCount") == QStringLiteral("3") && Text(w, "LabelState") == Utf8(texts::kStop) &&
                LookOf(Child<QLabel>(w, "LampMaker")) == 5 &&
                Child<QLabel>(w, "LampMaker")->toolTip() ==
                    Utf8(texts::kMakerHintPrefix) + QLatin1Char('"') + Utf8(texts::kMaker) + QLatin1Char('"') &&
                !Child<QWidget>(w, "CheckRound")->isEnabled();
        Click(w, "ButtonTemperature");  // stop
        WhenTrue([&] { return !window.TemperatureWorker().Running(); }, [&, w] {
          stopped = ListLines(w).isEmpty() && Text(w, "LabelState") == Utf8(texts::kRead) &&
                    Child<QWidget>(w, "CheckRound")->isEnabled();
          static_cast<QDialog*>(w)->reject();
        });
      });
    });
    // The checks below rely on Open returning only after the dialog has been closed from the
    // callback. A rejected dialog still counts as a successful opening.
    QVERIFY(window.Open(channel_, kConverter));
    QCOMPARE(whileOpen, 3000);
    QVERIFY(shown);
    QVERIFY(stopped);
    QCOMPARE(TimeoutNow(), kMarkTimeout);
    QCOMPARE(service_.MessageTexts(), QStringList{});
  }

  void timeoutBackAfterAFailedOpening() {
    Tfm3758 window;
    // The wrong model is refused with one message, and the channel's time-out is put back even
    // then.
    QVERIFY(!window.Open(channel_, kOther));
    QCOMPARE(service_.MessageTexts(), QStringList{TextWrongModel(kOther, 0x3746, 0x3758)});
    QCOMPARE(TimeoutNow(), kMarkTimeout);
  }

  // A read loop, using its own 1200 ms time-out, is still running when the dialog is rejected; it
  // must have ended once Open returns.
  void closingEndsTheOlderLoop() {
    Tfm3758 window;
    bool looping = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      Click(w, "ButtonRead");
      WhenTrue([&, w] { return window.LoopWorker().Running() && ListLines(w).size() == 3; }, [&, w] {
        // The identifier from its first byte to its last; the loop's own time-out.
        looping = ListLines(w).first() == QStringLiteral("01;2810A25C070080;25.0625;OK") &&
                  Child<QPushButton>(w, "ButtonRead")->text() == Utf8(texts::kStop) && TimeoutNow() == 1200;
        static_cast<QDialog*>(w)->reject();
      });
    });
    QVERIFY(window.Open(channel_, kConverter));
    QVERIFY(looping);
    QVERIFY(!window.LoopWorker().Running());
    QCOMPARE(TimeoutNow(), kMarkTimeout);
  }

  void setpointEditsAndOldVersion() {
    Tfm3758 window;
    bool edited = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      auto* upper = Child<QLineEdit>(w, "EditUpper");
      auto* lower = Child<QLineEdit>(w, "EditLower");
      // Software 1 of the old model disables the upper setpoint and the run button.
      edited = !upper->isEnabled() && !Child<QWidget>(w, "ButtonRun")->isEnabled();  // software 1
      upper->setText(QStringLiteral("3000"));
      lower->setText(QStringLiteral("3000"));
      // setText does not emit editingFinished, so the signals are emitted by hand to run the
      // window's checks.
      emit upper->editingFinished();
      emit lower->editingFinished();
      // A typed 3000 is expected to come back as 2047.9375 in the upper edit and as -2047.9375 in
      // the lower.
      edited = edited && upper->text() == QStringLiteral("2047.9375") && lower->text() == QStringLiteral("-2047.9375");
      static_cast<QDialog*>(w)->reject();
    });
    QVERIFY(window.Open(channel_, kOld));
    QVERIFY(edited);
  }
};

QTEST_MAIN(Rk3758WindowTest)
#include "tst_rk3758.moc"
