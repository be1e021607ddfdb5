// The program on a computer without lines of its own: in client mode it
// reaches the second line of a morvell-lined server by name, and the live
// monitor reads the transducer there through it.
#include <csignal>
#include <fstream>

#include "channels/channelslots.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "linedprocess.h"
#include "main/fmmmain.h"
#include "mainwindowrig.h"
#include "windowlist.h"

#include <QLabel>
#include <QTest>

using namespace morvell;
using morvell::lined::testing::FreeBasePort;
using morvell::lined::testing::LinedProcess;
using morvell::testing::TMainWindowRig;

namespace {

// Line 1 stays the program's own port setting, unused in client mode; the
// transducer is on line 2, which the server shares as "Morvell2".
constexpr char kSeed[] =
    "[transducer]\nline = 1\naddress = 1\nserial = 1111\nmoving = off\n"
    "[transducer]\nline = 2\naddress = 7\nserial = 7777\nload = 0.5\nmoving = off\n";

}  // namespace

class LineServiceClient : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;

 private slots:
  void initTestCase() {
    rig_.Prepare(kSeed);
    settings::SleepRead.Write(20);
  }

  void cleanupTestCase() { rig_.Release(); }

  void liveMonitorReadsThroughTheServer() {
    const uint16_t base = FreeBasePort();
    QVERIFY(base != 0);
    const std::string config = rig_.Folder().toStdString() + "/lined.conf";
    std::ofstream(config) << "port = " << base << "\n[line Morvell2]\ndevice = " << rig_.Sim().path(2) << "\n";
    LinedProcess lined({"--config", config});
    QVERIFY2(lined.waitForLog("serving 1 of 1 line(s)"), lined.log().c_str());

    settings::NetPort.Write(base);
    settings::NetClient.Write(1);
    settings::ServerName.Write(QStringLiteral("127.0.0.1\\Morvell2"));
    QVERIFY(rig_.Start(RegisterProgramWindows));
    TfmMain* main = rig_.main;
    const int32_t channel = ChannelOf(ChannelA);
    QVERIFY(channel != -1);
    QCOMPARE(comGetCanalMode(channel), 4);
    QVERIFY(lined.waitForLog("Morvell2: client 127.0.0.1 connected"));

    main->LiveData().AddDevice(channel, 7);
    QCOMPARE(main->LiveData().DeviceCount(), 1);
    main->DataButtonClick();
    QVERIFY(main->LiveData().IsRunning());
    QVERIFY(QTest::qWaitFor(
        [&] {
          auto* serial = main->findChild<QLabel*>(QStringLiteral("LabelSN"));
          return serial && serial->text() == QStringLiteral("7777");
        },
        30000));
    QCOMPARE(rig_.service.Count(TShownKind::Error), 0);
    rig_.Stop();
    lined.signal(SIGTERM);
    QCOMPARE(lined.wait(), 0);
  }
};

QTEST_MAIN(LineServiceClient)
#include "tst_line_service_client.moc"
