// The minute synchronisation window offscreen against the simulated line:
// Ok starts the wait with Stop enabled, Stop ends it with nothing sent, and
// a run near the whole minute sends the command to the broadcast address.
#include "config/clockwindows.h"
#include "config/fmmsynktime.h"
#include "core/commandtable.h"
#include "core/windowregistry.h"
#include "childcontrol.h"
#include "io4710.h"
#include "modalhelper.h"
#include "shiftedpcclock.h"
#include "sim_line.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

// The port served by the simulated line and opened by this test.
constexpr int kPort = 19;

using morvell::testing::Child;

}  // namespace

class SynkTimeTest : public QObject {
  Q_OBJECT

 private slots:
  void stopThenSendAtTheMinute() {
    SimLine sim("[transducer]\naddress = 1\n", {.comPort = kPort, .wireTime = true});
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != IO4710_NO_CHANNEL);

    // Opened through its command, as the main window does.
    TWindowRegistry registry;
    // The clock windows are registered and created up front, so Find can return the
    // synchronisation window before it is opened.
    RegisterClockWindows(registry);
    registry.CreateAll();
    auto* window = registry.Find<TfmSynkTime>(QStringLiteral("TfmSynkTime"));
    QVERIFY(window);
    auto far = morvell::testing::TShiftedPcClock::At(10000);
    bool driven = false;
    morvell::testing::WhenModalShown([&](QWidget* modal) {
      // The window shown modally must be the registry's own instance, the one Drive works on.
      QCOMPARE(modal, window);
      Drive(*window, sim, far);
      driven = true;
      // Closing the modal returns control from registry.Open, which the checks after it need.
      window->done(QDialog::Rejected);
    });
    TOpenRequest request;
    request.channel = channel;
    // 0xFF is the broadcast address that the final request must carry.
    request.address = 0xFF;
    QVERIFY(registry.Open(CommandName(TCommand::SecondSyncBroadcast), request));
    QVERIFY(driven);
    // The windows are destroyed before the channel they were given is closed.
    registry.DestroyAll();
    comCloseDevice(channel);
  }

 private:
  void Drive(TfmSynkTime& w, SimLine& sim, TPcClock& far) {
    auto* ok = Child<QPushButton>(w, "SinkButton");
    auto* stop = Child<QPushButton>(w, "StopButton");
    auto* progress = Child<QProgressBar>(w, "ProgressBar");
    // Starting state: no progress, Ok enabled and Stop disabled.
    QCOMPARE(progress->value(), 0);
    QVERIFY(ok->isEnabled() && !stop->isEnabled());

    // Earlier traffic is cleared, so the emptiness check after Stop sees only this run's requests.
    sim.clearRequests();
    // The far clock keeps the wait from reaching the send before Stop is pressed.
    w.SetPcClock(&far);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(w.Running());
    QVERIFY(!ok->isEnabled() && stop->isEnabled());
    // Progress above zero shows the wait is under way before it is stopped.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 5000);
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.Running(), 5000);
    QVERIFY(ok->isEnabled() && !stop->isEnabled());
    QCOMPARE(progress->value(), 0);
    QVERIFY(sim.requests().empty());

    // The near clock lets the wait end and send within the 10000 ms timeout below.
    auto near = morvell::testing::TShiftedPcClock::At(57800);
    w.SetPcClock(&near);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.Running(), 10000);
    QCOMPARE(progress->value(), 100);
    // Waits for the request to reach the simulated line, then checks that exactly one was sent,
    // with the expected command code and the broadcast address.
    QVERIFY(sim.waitForRequests(1));
    const auto requests = sim.requests();
    QCOMPARE(requests.size(), size_t{1});
    QCOMPARE(int(requests[0].command), 27);
    QCOMPARE(int(requests[0].address), 0xFF);
    // near is a local of this method, so the window must drop its pointer before near goes out of
    // scope.
    w.SetPcClock(nullptr);
  }
};

QTEST_MAIN(SynkTimeTest)
#include "tst_synktime.moc"
