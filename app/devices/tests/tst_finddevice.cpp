// The device search window on real widgets, offscreen, against simulated
// lines: two lines of devices at different speeds, a third line held by
// another program, and a port mapped to nothing. The search, its stop, the
// address edits, opening a found row, the working channel afterwards, the
// network server's channel, OpenFoundDevice and FindTwoDevices.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <optional>

#include "channels/channelslots.h"
#include "channels/netservice.h"
#include "channels/platformsettings.h"
#include "channels/workingchannel.h"
#include "core/commandtable.h"
#include "core/displayformat.h"
#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/devicecatalogue.h"
#include "devices/findtexts.h"
#include "devices/fmmfinddevice.h"
#include "freetcpport.h"
#include "io4710.h"
#include "main/fmmmain.h"
#include "mainwindowrig.h"
#include "modalhelper.h"

using namespace morvell;
using morvell::sim::LoggedRequest;
using morvell::testing::FakeLiveData;
using morvell::testing::TMainWindowRig;
using morvell::testing::WhenModalShown;

namespace {

constexpr int kFirstPort = 11;  // lines 1..3 are COM 11..13
constexpr int kBusyPort = 13;   // line 3, held by another program
// initTestCase maps this port to a path that does not exist, so the library can never open it,
// even though every search enables it.
constexpr int kMissingPort = 14;
constexpr int kIdentify = 8;
// Channel A is expected back at this speed after every search; init reopens it if a test left it
// closed or at another speed.
constexpr uint32_t kWorkingSpeed = 9600;

// Line 1: a transducer at 9600 and an input module at 19200 (the working
// channel's port); line 2: a 0517 transducer that hears only 2400; line 3:
// a transducer nobody may reach. Addresses 0x30.. lie outside the searches.
constexpr char kSeed[] =
    "[transducer]\nline = 1\naddress = 5\nspeed = 9600\nserial = 101\n"
    "[rk3742]\nline = 1\naddress = 7\nspeed = 19200\nserial = 202\n"
    "[rk3743]\nline = 1\naddress = 0x30\nspeed = 19200\n"
    "[transducer]\nline = 2\naddress = 4\nspeed = 2400\nmodel = 0x0517\nvariant = 0x21\nserial = 303\n"
    "[transducer]\nline = 3\naddress = 6\nspeed = 9600\n";

// One found row as CheckRows expects it, compared field by field with the window's rows in the
// same order.
struct TExpectedRow {
  int port;
  uint32_t speed;
  int address;
  int typeCode;
  int serial;
};

}  // namespace

class FindDeviceTest : public QObject {
  Q_OBJECT

 private:
  // The rig owns the main window and the simulated lines. It starts once in initTestCase and stops
  // in cleanupTestCase, so every test shares one main window and one search window.
  TMainWindowRig rig_;
  TScriptedMessageService& service_ = rig_.service;
  TfmMain* main_ = nullptr;
  // Not owned: the main window takes the FakeLiveData in initTestCase, and this pointer is only
  // used while the main window still holds it.
  FakeLiveData* live_ = nullptr;
  // Found in the window registry once the rig has started; the registry owns it.
  TfmFindDevice* window_ = nullptr;
  // Each module command that would open a window is recorded here with its request, so tests can
  // see which module window a row or OpenFoundDevice would open.
  std::vector<std::pair<TCommand, TOpenRequest>> opened_;
  int busyFd_ = -1;

  // Finds a control of the search window by object name; Qt's findChild gives null when there is
  // no such child.
  template <class T>
  T* Control(const char* name) {
    return window_->findChild<T*>(QLatin1String(name));
  }
  QString LabelText(const char* name) { return Control<QLabel>(name)->text(); }

  // Identify requests to a device address (not the speed probes' broadcasts).
  std::vector<LoggedRequest> Asked(int line) {
    // Requests keep the order of the simulator's log, so tests can compare whole sequences of
    // speed and address.
    std::vector<LoggedRequest> asked;
    for (const LoggedRequest& r : rig_.Sim().requests(line))
      if (r.command == kIdentify && r.address != 0xFF) asked.push_back(r);
    return asked;
  }

  // The ports the library may open (the busy and the missing one always among them).
  static void EnablePorts(std::initializer_list<int> lines) {
    uint8_t flags[settings::kUseComCount] = {};
    for (int line : lines) flags[kFirstPort + line - 2] = 1;
    // The busy and the missing port are enabled in every search, so the search itself has to pass
    // them over.
    flags[kBusyPort - 1] = flags[kMissingPort - 1] = 1;
    xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
  }

  void ClearLogs() {
    // Run before each test, so that Asked and requests() see only the current test's traffic.
    for (int line = 1; line <= 3; ++line) rig_.Sim().clearRequests(line);
  }

  void SetRange(const QString& first, const QString& last) {
    Control<QLineEdit>("MinFindAddress")->setText(first);
    Control<QLineEdit>("MaxFindAddress")->setText(last);
  }

  void SetOptions(bool serial, bool network, bool stopOnFirst, bool everySpeed) {
    Control<QCheckBox>("SelectCanalCOM")->setChecked(serial);
    Control<QCheckBox>("SelectCanalNET")->setChecked(network);
    Control<QCheckBox>("FirstFindCheckBox")->setChecked(stopOnFirst);
    Control<QCheckBox>("LongFindCheckBox")->setChecked(everySpeed);
  }

  // The window opened for channel A as the main window's command does, shown without waiting.
  void OpenWindow() {
    // Prepare gets channel A's current channel before the window is shown, as the main window's
    // command does.
    window_->Prepare(ChannelOf(ChannelA));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
  }

  // Find returns only when the search has ended. The stop test relies on events being handled
  // during it, so that its timer can fire.
  void Find() { Control<QPushButton>("FindButton")->click(); }

  // Both the window's row list and the table are checked, and each table cell must equal the
  // matching entry of FoundDeviceColumns for the same row.
  void CheckRows(const std::vector<TExpectedRow>& expected) {
    const auto& rows = window_->Rows();
    QCOMPARE(rows.size(), expected.size());
    auto* table = Control<QTableWidget>("BoxData");
    QCOMPARE(table->rowCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      const TFoundDevice& row = rows[i];
      const TExpectedRow& e = expected[i];
      QCOMPARE(row.portNumber, e.port);
      QCOMPARE(row.speed, e.speed);
      QCOMPARE(row.address, e.address);
      QCOMPARE(row.typeCode, e.typeCode);
      QCOMPARE(row.serial, e.serial);
      const QStringList columns = FoundDeviceColumns(row);
      for (int c = 0; c < columns.size(); ++c) QCOMPARE(table->item(int(i), c)->text(), columns[c]);
    }
  }

  void CheckWorkingChannelBack() {
    const int32_t channel = ChannelOf(ChannelA);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    QCOMPARE(comGetPortNumber(channel), kFirstPort);
    QCOMPARE(comGetSpeed(channel), kWorkingSpeed);
  }

 private slots:
  void initTestCase() {
    rig_.Prepare(kSeed, {.comPort = kFirstPort}, kWorkingSpeed);
    // The busy port: another program holds line 3 exclusively.
    busyFd_ = ::open(rig_.Sim().path(3).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(busyFd_ >= 0);
    QCOMPARE(::flock(busyFd_, LOCK_EX | LOCK_NB), 0);
    ::ioctl(busyFd_, TIOCEXCL);
    // The simulator's own map, plus the missing port pointed at a path that cannot be opened.
    settings::ComPortMap.Write(QString::fromStdString(rig_.Sim().portMap()) +
                               QStringLiteral(";%1=/nonexistent/morvell-port").arg(kMissingPort));
    // Only COM 11..14 are in use: the three simulated lines and the missing port.
    for (int port = 1; port <= settings::kUseComCount; ++port)
      settings::UseCOM(port).Write(port >= kFirstPort && port <= kMissingPort);
    settings::IODelay.Write(1);
    // A silent address costs the read timeout: keep it short on a line without wire time.
    int32_t readTimeout = 30;
    // Silent addresses each cost a full read timeout, and whole ranges are searched, so a short
    // timeout keeps the tests fast.
    xSetDLLConfig(IO_CFG_READ_TIMEOUT, &readTimeout);
    // A free TCP port, so that the network server started in theServersPortIsLeftToIt does not
    // clash with anything else listening.
    int32_t netPort = morvell::testing::FreeTcpPort();
    settings::NetPort.Write(netPort);
    // The six module commands are replaced by recorders that report success, so opening a found
    // module row records a request and opens no real window.
    QVERIFY(rig_.Start([this](TWindowRegistry& registry) {
      TMainWindowRig::CoreAndMainWindows(registry);
      for (const TCommand c : {TCommand::RK3742, TCommand::RK3743, TCommand::RK3747, TCommand::RK3750,
                               TCommand::RK3758, TCommand::RK3760})
        registry.RegisterCommand(CommandName(c), [this, c](const TOpenRequest& r) {
          opened_.emplace_back(c, r);
          return true;
        });
    }));
    main_ = rig_.main;
    // The registry key differs from the object name, which is checked below as "fmFindDevice".
    window_ = Windows().Find<TfmFindDevice>(QStringLiteral("TfmFindDevice"));
    QVERIFY(window_ != nullptr);
    auto live = std::make_unique<FakeLiveData>();
    live_ = live.get();
    // Ownership moves to the main window; live_ keeps only the raw pointer.
    main_->SetLiveData(std::move(live));
    CheckWorkingChannelBack();
    QCOMPARE(window_->objectName(), QStringLiteral("fmFindDevice"));
    QCOMPARE(window_->windowTitle(), Utf8(findtexts::kCaption));
  }

  // The window is rejected if an earlier test left it open, so OpenWindow can prepare and show it
  // afresh.
  void init() {
    if (window_->isVisible()) window_->done(QDialog::Rejected);
    if (ChannelOf(ChannelA) == IO4710_NO_CHANNEL || comGetSpeed(ChannelOf(ChannelA)) != kWorkingSpeed) {
      settings::ComPortA.Write(kFirstPort);
      settings::ComPortSpeedA.Write(int(kWorkingSpeed));
      ReopenWorkingChannel();
    }
    settings::CanalType.Write(1);
    EnablePorts({1, 2});
    live_->Clear();
    live_->running = false;
    opened_.clear();
    ClearLogs();
    service_.Clear();
  }

  void cleanupTestCase() {
    window_->hide();
    rig_.Stop();
    ShutdownNetServer();
    ::close(busyFd_);
    rig_.Release();
  }

  // When an entry is rejected, the edit shows the error text and the stored value falls back to 0
  // for the minimum or 254 for the maximum. An empty edit stores the same fallback. Up to four hex
  // digits are accepted, so "1FF" stores 0x1FF (511).
  void addressEdits_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::newRow("not a hex digit") << "MinFindAddress"
                                     << "G" << Utf8(findtexts::kBadMinText) << 0;
    QTest::newRow("five digits") << "MaxFindAddress"
                                 << "12345" << Utf8(findtexts::kBadMaxText) << 254;
    QTest::newRow("lower case") << "MinFindAddress"
                                << "1f"
                                << "1f" << 0x1F;
    QTest::newRow("four digits") << "MaxFindAddress"
                                 << "1FF"
                                 << "1FF" << 0x1FF;
    QTest::newRow("empty max") << "MaxFindAddress"
                               << ""
                               << "" << 254;
    QTest::newRow("empty min") << "MinFindAddress"
                               << ""
                               << "" << 0;
  }

  void addressEdits() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    OpenWindow();
    auto* field = Control<QLineEdit>(qPrintable(edit));
    // Both limits are set to 7 first, so a stored 0 or 254 can only come from the typed text and
    // not from a leftover value.
    settings::MinFindAddress.Write(7);
    settings::MaxFindAddress.Write(7);
    field->clear();
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), shown);
    const auto& key = edit == QStringLiteral("MinFindAddress") ? settings::MinFindAddress : settings::MaxFindAddress;
    QCOMPARE(key.Read(), stored);
    // The window shows the stored range, without leading zeros.
    settings::MinFindAddress.Write(0x0A);
    window_->Prepare(ChannelOf(ChannelA));
    QCOMPARE(Control<QLineEdit>("MinFindAddress")->text(), QStringLiteral("A"));
  }

  void searchFindsTheSeededDevices() {
    OpenWindow();
    SetRange(QStringLiteral("3"), QStringLiteral("8"));
    // Serial only, no stop on the first find, and no trial of every speed, so each port is probed
    // for its speeds first.
    SetOptions(true, false, false, false);
    Find();
    QVERIFY2(service_.MessageTexts().isEmpty(), qPrintable(service_.MessageTexts().join('|')));
    // The busy and the missing port are no search channels.
    QCOMPARE(LabelText("CountFindCanalLabel"), QStringLiteral("2"));
    const std::vector<TExpectedRow> expected = {{kFirstPort, 9600, 5, 0x4710, 101},
                                                {kFirstPort, 19200, 7, 0x3742, 202},
                                                {kFirstPort + 1, 2400, 4, 0x0517, 303}};
    CheckRows(expected);
    QCOMPARE(LabelText("CountFindDeviceLabel"), QString::number(expected.size()));
    QVERIFY(Control<QTableWidget>("BoxData")->isEnabled());
    // Kept as a picture of the window.
    QVERIFY(window_->grab().save(QStringLiteral(MORVELL_TEST_ARTEFACTS "/finddevice-found.png")));
    // The check boxes are saved as settings when a search runs: both unchecked here, so both read
    // 0.
    QCOMPARE(settings::StopOnFindFirst.Read(), 0);
    QCOMPARE(settings::DeviceFindType.Read(), 0);
    // Each address of the range once at each speed a device was heard at, never at any other.
    QList<QPair<uint32_t, int>> asked, wanted;
    for (const LoggedRequest& r : Asked(1)) asked.append({r.speed, r.address});
    for (uint32_t speed : {9600u, 19200u})
      for (int address = 3; address <= 8; ++address) wanted.append({speed, address});
    QCOMPARE(asked, wanted);
    QCOMPARE(Asked(2).size(), size_t(6));
    QVERIFY(rig_.Sim().requests(3).empty());
    // The working channel stays closed until a row is opened or the window closes.
    QCOMPARE(ChannelOf(ChannelA), IO4710_NO_CHANNEL);
    // Progress: the port and what is scanned.
    const QString portName = QString::fromUtf8("\\\\.\\COM%1").arg(kFirstPort);
    QStringList activities;
    for (const TShown& s : service_.Shown())
      if (s.kind == TShownKind::Activity) activities << s.text;
    QVERIFY(activities.contains(Utf8(findtexts::kScanningSerial)));
    const QByteArray port = portName.toUtf8();
    QVERIFY(activities.contains(FormatC(findtexts::kPortActivityFormat, findtexts::kScanningSpeeds, port.constData())));
    QVERIFY(
        activities.contains(FormatC(findtexts::kPortActivityFormat, findtexts::kScanningAddresses, port.constData())));
    // Once the search ends, status panel 3 is blank and the last thing shown hides the activity
    // display.
    QCOMPARE(main_->StatusPanel(3)->text(), QStringLiteral(" "));
    QVERIFY(!service_.Shown().empty() && service_.Shown().back().kind == TShownKind::ActivityHidden);
    // The list line of a transducer.
    const TFoundDevice& first = window_->Rows().front();
    // The address is printed as four hex digits, "0005", and the port and speed are joined by a
    // colon.
    QCOMPARE(FoundDeviceLine(first), Utf8(findtexts::kLineStart) + FormatC(findtexts::kSensorName, 0x4710u, 0x17u, 5, 1) +
                                         Utf8(findtexts::kLineSeparator) + QStringLiteral("101") +
                                         Utf8(findtexts::kLineAddress) + QStringLiteral("0005") +
                                         Utf8(findtexts::kLineSeparator) + portName + QStringLiteral(":9600") +
                                         Utf8(findtexts::kLineSeparator) + DeviceTypeName(0x4710));
    QCOMPARE(window_->Rows()[1].displayName, FormatC(findtexts::kModuleName, 0x3742u, 1u, 1u));
  }

  void stopOnTheFirstChannelStillScansItWhole() {
    OpenWindow();
    SetRange(QStringLiteral("5"), QStringLiteral("5"));
    SetOptions(true, false, true, true);
    Find();
    CheckRows({{kFirstPort, 9600, 5, 0x4710, 101}});
    // The every-speed check box is saved as DeviceFindType 1.
    QCOMPARE(settings::DeviceFindType.Read(), 1);
    // "Перебор": every speed of the working channel's port, no probe; the other port is never opened.
    QList<uint32_t> speeds;
    for (const LoggedRequest& r : rig_.Sim().requests(1)) speeds << r.speed;
    // All logged requests are compared here, broadcasts included, so an exact match with
    // kSearchSpeeds, one per speed in order, shows that no broadcast speed probe was sent.
    QCOMPARE(speeds, QList<uint32_t>(std::begin(kSearchSpeeds), std::end(kSearchSpeeds)));
    QVERIFY(rig_.Sim().requests(2).empty());
  }

  void theBroadcastAddressIsNeverAsked() {
    const std::vector<int> all = SearchAddresses(0, 0x1FF);
    // 0..0x1FF holds 512 addresses, and leaving out 0xFF gives 511.
    QCOMPARE(all.size(), size_t(511));
    QVERIFY(std::find(all.begin(), all.end(), 0xFF) == all.end());
    QCOMPARE(all.front(), 0);
    QCOMPARE(all.back(), 0x1FF);
    // On the line: a range across 255.
    EnablePorts({1});
    OpenWindow();
    SetRange(QStringLiteral("FD"), QStringLiteral("100"));
    SetOptions(true, false, true, true);
    Find();
    QList<int> asked;
    for (const LoggedRequest& r : Asked(1))
      if (r.speed == 9600) asked << r.address;
    QCOMPARE(asked, (QList<int>{0xFD, 0xFE, 0x100}));
    QCOMPARE(Asked(1).size(), size_t(3 * std::size(kSearchSpeeds)));
    QVERIFY(window_->Rows().empty());
    // Nothing found: the working channel is back at once.
    CheckWorkingChannelBack();
  }

  // The search runs inside the modal loop that the menu action starts. The hook records the rows
  // and channel A while the window is open, then leaves through the exit button.
  void closingAfterASearchReopensTheWorkingChannel() {
    // Through the main window's command, as the user opens it.
    settings::MinFindAddress.Write(7);
    settings::MaxFindAddress.Write(7);
    settings::FindDeviceMask.Write(1);
    settings::StopOnFindFirst.Write(1);
    Control<QCheckBox>("LongFindCheckBox")->setChecked(true);
    size_t rows = 0;
    int32_t during = 0;
    bool wasModal = false;
    WhenModalShown([&](QWidget* modal) {
      wasModal = modal == window_;
      Find();
      rows = window_->Rows().size();
      during = ChannelOf(ChannelA);
      Control<QPushButton>("ButtonExit")->click();
    });
    // Refreshing the command states before the lookup lets the action be checked as enabled and
    // then triggered.
    main_->RefreshCommandStates();
    QAction* item = main_->findChild<QAction*>(QStringLiteral("Item") + CommandName(TCommand::FindDevices));
    QVERIFY(item != nullptr && item->isEnabled());
    item->trigger();
    QVERIFY(wasModal);
    QCOMPARE(rows, size_t(1));
    // While the window was open after its search, channel A was closed.
    QCOMPARE(during, IO4710_NO_CHANNEL);
    QVERIFY(!window_->isVisible());
    CheckWorkingChannelBack();
    QVERIFY(main_->StatusPanel(1)->text().endsWith(QStringLiteral(":9600")));
    QCOMPARE(settings::FindDeviceMask.Read(), 1);
  }

  void openingARowMakesItTheWorkingChannel_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("listed");  // a transducer into the list, else a module window
    QTest::newRow("0517 at 2400") << 4 << kFirstPort + 1 << 2400 << true;
    QTest::newRow("RK3742 at 19200") << 7 << kFirstPort << 19200 << false;
  }

  void openingARowMakesItTheWorkingChannel() {
    QFETCH(int, address);
    QFETCH(int, port);
    QFETCH(int, speed);
    QFETCH(bool, listed);
    OpenWindow();
    // A range of one address in hex, so exactly one row can be found.
    SetRange(QString::number(address, 16), QString::number(address, 16));
    SetOptions(true, false, false, true);
    Find();
    QCOMPARE(window_->Rows().size(), size_t(1));
    auto* table = Control<QTableWidget>("BoxData");
    const QRect cell = table->visualItemRect(table->item(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The single click selects the first cell, and the double click opens that row and closes the
    // window.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(!window_->isVisible());
    const int32_t channel = ChannelOf(ChannelA);
    QVERIFY(channel != IO4710_NO_CHANNEL);
    QCOMPARE(comGetPortNumber(channel), port);
    QCOMPARE(comGetSpeed(channel), uint32_t(speed));
    // The opened row's port and speed are stored as channel A's settings, with CanalType 1.
    QCOMPARE(settings::ComPortA.Read(), port);
    QCOMPARE(settings::ComPortSpeedA.Read(), speed);
    QCOMPARE(settings::CanalType.Read(), 1);
    // A transducer joins the live list and starts it. A module leaves the list empty and is
    // recorded once, with the reopened channel and its address.
    QCOMPARE(live_->DeviceCount(), listed ? 1 : 0);
    QCOMPARE(live_->running, listed);
    if (listed) {
      QVERIFY(opened_.empty());
    } else {
      QCOMPARE(opened_.size(), size_t(1));
      QCOMPARE(opened_.front().first, TCommand::RK3742);
      QCOMPARE(opened_.front().second.channel, channel);
      QCOMPARE(opened_.front().second.address, address);
    }
    QVERIFY(service_.MessageTexts().isEmpty());
  }

  void stopReturnsWithThePortAtItsSpeed_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("the button") << false;
    QTest::newRow("Esc") << true;
  }

  void stopReturnsWithThePortAtItsSpeed() {
    QFETCH(bool, escape);
    OpenWindow();
    // Every speed over the whole range: without a stop, a long wait.
    SetRange(QStringLiteral("0"), QStringLiteral("FE"));
    SetOptions(true, false, false, true);
    constexpr size_t kStopAfter = 4;
    bool stopped = false;
    QString captionWhileRunning;
    QTimer watch;
    // The timer fires while Find is running, because the search handles events as it goes.
    watch.setInterval(2);
    connect(&watch, &QTimer::timeout, this, [&] {
      // stopped keeps the stop from being sent twice by later timer ticks.
      if (stopped || Asked(1).size() < kStopAfter) return;
      stopped = true;
      captionWhileRunning = Control<QPushButton>("FindButton")->text();
      if (escape)
        QTest::keyClick(window_, Qt::Key_Escape);
      else
        Control<QPushButton>("FindButton")->click();
    });
    watch.start();
    Find();
    watch.stop();
    QVERIFY(stopped);
    QCOMPARE(captionWhileRunning, Utf8(findtexts::kStopFirst));
    QCOMPARE(Control<QPushButton>("FindButton")->text(), Utf8(findtexts::kFind));
    QVERIFY(Control<QPushButton>("ButtonExit")->isEnabled());
    QVERIFY(window_->isVisible());
    // The exchange under way when the stop came is the last one.
    const auto asked = Asked(1);
    // At most one exchange may follow the stop: the one already under way, making kStopAfter + 1.
    QVERIFY2(asked.size() <= kStopAfter + 1, qPrintable(QString::number(asked.size())));
    // Every request was at 1200, so the stop came before any other speed was tried.
    for (const LoggedRequest& r : asked) QCOMPARE(r.speed, 1200u);
    QVERIFY(rig_.Sim().requests(2).empty());
    QVERIFY(window_->Rows().empty());
    CheckWorkingChannelBack();
  }

  // With network only and no servers named, a cycle count of 3 runs 4 passes, and each one still
  // shows the serial-scanning activity. With neither kind checked, nothing runs and a message is
  // shown.
  void passesRepeatWhileNothingIsFound_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("network");
    QTest::addColumn<int>("passes");
    QTest::addColumn<QStringList>("messages");
    // No server is named: the network passes scan nothing.
    QTest::newRow("nothing anywhere") << false << true << 4 << QStringList{};
    QTest::newRow("no channel kind") << false << false << 0 << QStringList{Utf8(findtexts::kNoChannelKind)};
  }

  void passesRepeatWhileNothingIsFound() {
    QFETCH(bool, serial);
    QFETCH(bool, network);
    QFETCH(int, passes);
    QFETCH(QStringList, messages);
    settings::NetServers.Write(QString());
    OpenWindow();
    SetOptions(serial, network, false, false);
    auto* cycles = Control<QSpinBox>("CycleCount");
    cycles->setValue(3);
    Find();
    QCOMPARE(service_.MessageTexts(), messages);
    int passCount = 0;
    for (const TShown& s : service_.Shown())
      if (s.kind == TShownKind::Activity && s.text == Utf8(findtexts::kScanningSerial)) ++passCount;
    QCOMPARE(passCount, passes);
    // Running passes counts the spin box down to 0; when no pass runs it keeps its 3.
    QCOMPARE(cycles->value(), passes > 0 ? 0 : 3);
    QCOMPARE(LabelText("CountFindCanalLabel"), passes > 0 ? QStringLiteral("0") : QString());
    // Reset to 0 so that later tests run a single pass.
    cycles->setValue(0);
    CheckWorkingChannelBack();
  }

  void theServersPortIsLeftToIt() {
    settings::NetServers.Write(QStringLiteral("127.0.0.1,here"));
    QVERIFY(StartNetServer(true));
    const int32_t channel = ChannelOf(ChannelA);
    OpenWindow();
    SetRange(QStringLiteral("4"), QStringLiteral("5"));
    SetOptions(true, true, false, true);
    Find();
    QVERIFY2(service_.MessageTexts().isEmpty(), qPrintable(service_.MessageTexts().join('|')));
    // The served port is no search channel; its devices answer through the server, at its speed.
    QCOMPARE(ChannelOf(ChannelA), channel);
    QCOMPARE(comGetSpeed(channel), kWorkingSpeed);
    QCOMPARE(LabelText("CountFindCanalLabel"), QStringLiteral("2"));
    const auto& rows = window_->Rows();
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[0].portNumber, kFirstPort + 1);
    // The server's device at 5 comes back as a network row with speed 0, named by its server.
    QCOMPARE(rows[1].canalMode, IO_CANAL_NETWORK);
    QCOMPARE(rows[1].address, 5);
    QCOMPARE(rows[1].speed, 0u);
    QCOMPARE(rows[1].serverName, QStringLiteral("127.0.0.1"));
    QCOMPARE(rows[1].channelText, FormatC(findtexts::kNetChannel, "\\\\127.0.0.1"));
    for (const LoggedRequest& r : Asked(1)) QCOMPARE(r.speed, kWorkingSpeed);
    // The served channel never becomes a pipe to its own server.
    QVERIFY(!window_->OpenRow(1));
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(findtexts::kRowCannotOpen)});
    QCOMPARE(ChannelOf(ChannelA), channel);
    Control<QPushButton>("ButtonExit")->click();
    QCOMPARE(ChannelOf(ChannelA), channel);
    QVERIFY(StopNetServer());
    settings::NetServers.Write(QString());
  }

  // Address 0x31 is not seeded. Its silence brings the channel back to 9600, and the stored speed
  // stays 1200. The seeded RK3743 at 0x30 answers, but no window is opened for it.
  void openFoundDevice_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("stays");    // the port's speed afterwards
    QTest::addColumn<int>("command");  // the window opened, -1 none
    QTest::addColumn<bool>("listed");
    QTest::newRow("RK3743: no window") << 0x30 << 19200 << 19200 << -1 << false;
    QTest::newRow("RK3742: its window") << 7 << 19200 << 19200 << int(TCommand::RK3742) << false;
    QTest::newRow("transducer: read") << 5 << 9600 << 9600 << -1 << true;
    QTest::newRow("silence: speed back") << 0x31 << 4800 << 9600 << -1 << false;
  }

  void openFoundDevice() {
    QFETCH(int, address);
    QFETCH(int, speed);
    QFETCH(int, stays);
    QFETCH(int, command);
    QFETCH(bool, listed);
    // The setting is first set to 1200, so the test can tell whether OpenFoundDevice stored the
    // found speed or left the setting alone.
    settings::ComPortSpeedA.Write(1200);
    const int32_t channel = ChannelOf(ChannelA);
    OpenFoundDevice(channel, address, uint32_t(speed));
    QCOMPARE(ChannelOf(ChannelA), channel);
    QCOMPARE(comGetSpeed(channel), uint32_t(stays));
    const bool answered = address != 0x31;
    QCOMPARE(settings::ComPortSpeedA.Read(), answered ? speed : 1200);
    QCOMPARE(settings::ComPortA.Read(), kFirstPort);
    QCOMPARE(opened_.size(), size_t(command >= 0 ? 1 : 0));
    if (command >= 0) {
      QCOMPARE(opened_.front().first, TCommand(command));
      QCOMPARE(opened_.front().second.address, address);
    }
    QCOMPARE(live_->DeviceCount(), listed ? 1 : 0);
    QCOMPARE(live_->running, listed);
    QVERIFY(service_.MessageTexts().isEmpty());
    // Both the port speed and the setting are put back so that the next row starts at the working
    // speed.
    comSetSpeed(channel, kWorkingSpeed);
    settings::ComPortSpeedA.Write(int(kWorkingSpeed));
  }

  void findTwoDevices_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("two");
    QTest::newRow("two on the working port") << 5 << 7 << true;
    QTest::newRow("only one") << 5 << 6 << false;
  }

  void findTwoDevices() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, two);
    // FindTwoDevices takes its range and options from these settings and not from the window.
    settings::MinFindAddress.Write(first);
    settings::MaxFindAddress.Write(last);
    settings::FindDeviceMask.Write(1);
    settings::StopOnFindFirst.Write(1);
    settings::DeviceFindType.Write(1);
    // The search window is not touched: its boxes say otherwise.
    Control<QCheckBox>("LongFindCheckBox")->setChecked(false);
    // The row count before the call shows that FindTwoDevices fills no table.
    const int rows = Control<QTableWidget>("BoxData")->rowCount();
    TFoundDevice one, other;
    QCOMPARE(FindTwoDevices(one, other), two);
    QVERIFY(!window_->isVisible());
    QVERIFY(!Control<QCheckBox>("LongFindCheckBox")->isChecked());
    QCOMPARE(Control<QTableWidget>("BoxData")->rowCount(), rows);
    if (two) {
      QVERIFY(service_.MessageTexts().isEmpty());
      QCOMPARE(one.address, 5);
      QCOMPARE(one.typeCode, 0x4710);
      QCOMPARE(other.address, 7);
      QCOMPARE(other.speed, 19200u);
    } else {
      QCOMPARE(service_.MessageTexts(), QStringList{Utf8(findtexts::kTwoDevicesNeeded)});
    }
    CheckWorkingChannelBack();
  }
};

QTEST_MAIN(FindDeviceTest)
#include "tst_finddevice.moc"
