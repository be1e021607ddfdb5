// A service engineer's first minutes on a line: the program starts with its
// working port at the wrong speed, "Поиск устройств" finds the transducer,
// opening its row makes it the working channel and starts the live monitor,
// "Тип устройства" shows its identity, and the next start of the program
// opens the port at the speed the search found.
#include "channels/channelslots.h"
#include "core/commandtable.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/windowregistry.h"
#include "devices/fmmfinddevice.h"
#include "devices/fmmsentype.h"
#include "io4710.h"
#include "main/fmmmain.h"
#include "mainwindowrig.h"
#include "modalhelper.h"
#include "ui/questions.h"
#include "windowlist.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace morvell;
using morvell::testing::TMainWindowRig;
using morvell::testing::WhenModalShown;

namespace {

// Line 1 is the working port; the transducer answers there only at 19200.
constexpr char kSeed[] =
    "[transducer]\naddress = 5\nspeed = 19200\nserial = 4242\nload = 0.5\nmoving = off\n"
    "program_crc = 0x01020304\nmetrology_crc = 0xA0B0C0D0\n";

}  // namespace

class FindAndMonitor : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;
  TScriptedMessageService& service_ = rig_.service;
  TfmMain* main_ = nullptr;

  QAction* Item(TCommand command) { return rig_.Item(command); }

  void StartProgram() {
    QVERIFY(rig_.Start(RegisterProgramWindows));
    main_ = rig_.main;
  }

 private slots:
  void initTestCase() {
    rig_.Prepare(kSeed);
    settings::SleepRead.Write(20);
    settings::IODelay.Write(2);
    int32_t timeout = 20;
    xSetDLLConfig(IO_CFG_READ_TIMEOUT, &timeout);
    settings::MinFindAddress.Write(1);
    settings::MaxFindAddress.Write(8);
  }

  void cleanupTestCase() { rig_.Release(); }

  void findOpenMonitorAndIdentify() {
    StartProgram();
    QCOMPARE(comGetSpeed(ChannelOf(ChannelA)), 9600u);

    // The search: serial ports only, the address range from the settings.
    bool searched = false;
    WhenModalShown([&](QWidget* modal) {
      auto* window = qobject_cast<TfmFindDevice*>(modal);
      QVERIFY(window != nullptr);
      QCOMPARE(window->findChild<QLineEdit*>("MinFindAddress")->text(), QStringLiteral("1"));
      QCOMPARE(window->findChild<QLineEdit*>("MaxFindAddress")->text(), QStringLiteral("8"));
      window->findChild<QCheckBox*>("SelectCanalCOM")->setChecked(true);
      window->findChild<QCheckBox*>("SelectCanalNET")->setChecked(false);
      window->findChild<QPushButton*>("FindButton")->click();
      QVERIFY(QTest::qWaitFor([&] { return !window->Searching() && !window->Rows().empty(); }, 60000));
      auto* list = window->findChild<QTableWidget*>("BoxData");
      QCOMPARE(list->rowCount(), 1);
      QCOMPARE(window->Rows().front().speed, 19200u);
      QCOMPARE(window->Rows().front().address, 5);
      searched = true;
      emit list->cellDoubleClicked(0, 0);
    });
    main_->RefreshCommandStates();
    Item(TCommand::FindDevices)->trigger();
    QVERIFY(searched);

    // The row became the working channel and the monitor runs.
    QCOMPARE(comGetSpeed(ChannelOf(ChannelA)), 19200u);
    QCOMPARE(settings::ComPortSpeedA.Read(), 19200);
    QCOMPARE(main_->LiveData().DeviceCount(), 1);
    QVERIFY(main_->LiveData().IsRunning());
    QVERIFY(QTest::qWaitFor(
        [&] {
          auto* serial = main_->findChild<QLabel*>(QStringLiteral("LabelSN"));
          return serial && serial->text() == QStringLiteral("4242");
        },
        30000));

    // "Тип устройства" while the monitor runs: both take turns on the line.
    SetAddressAsked(false);
    SetOneSensor(false);
    service_.Answer(QStringLiteral("5"));
    QString model, checksum;
    WhenModalShown([&](QWidget* modal) {
      auto* window = qobject_cast<TfmDeviceType*>(modal);
      QVERIFY(window != nullptr);
      model = window->Value(QStringLiteral("Model"))->text();
      checksum = window->Value(QStringLiteral("CRCDimentionLabel"))->text();
      window->close();
    });
    main_->RefreshCommandStates();
    Item(TCommand::DeviceType)->trigger();
    QCOMPARE(model, QStringLiteral("ПЦ4710"));
    QCOMPARE(checksum, QStringLiteral("A0B0C0D0"));
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    rig_.Stop();
  }

  void nextStartUsesTheSpeedFound() {
    StartProgram();
    QCOMPARE(comGetSpeed(ChannelOf(ChannelA)), 19200u);
    TSensorType identity{};
    QCOMPARE(ipcGetType(ChannelOf(ChannelA), 5, &identity), 1);
    rig_.Stop();
  }
};

QTEST_MAIN(FindAndMonitor)
#include "tst_find_and_monitor.moc"
