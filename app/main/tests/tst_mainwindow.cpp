// The main window on real widgets, offscreen, against the simulated line:
// start-up with the working channel, the menus, the address question and
// its reuse, closing, the number dialog, password change, pending commands,
// the capability check and the other steps before a window opens.
#include "channels/channelslots.h"
#include "channels/channeltexts.h"
#include "channels/platformsettings.h"
#include "core/commandtable.h"
#include "core/mainwindowservice.h"
#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/cataloguetexts.h"
#include "devices/devicechoice.h"
#include "io4710.h"
#include "main/fmmmain.h"
#include "main/getdata.h"
#include "main/maintexts.h"
#include "main/mainwindows.h"
#include "mainwindowrig.h"
#include "modalhelper.h"
#include "ui/questions.h"
#include "ui/questiontexts.h"
#include "ui/uiwindows.h"
#include "ui/widgetmessageservice.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <optional>

using namespace morvell;
using morvell::testing::FakeLiveData;
using morvell::testing::TMainWindowRig;
using morvell::testing::WhenModalShown;

// The slots share one main window, one simulated line and one scripted message service, all set up
// once in initTestCase; QtTest runs them in declaration order, so settings and address memory left
// by one slot reach the next unless a slot resets them.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;
  // Answers queued with Answer are taken by the window's questions in the order they are asked, as
  // the password slot shows with its three answers; Shown, Count and MessageTexts report what the
  // window displayed.
  TScriptedMessageService& service_ = rig_.service;
  // The openers registered in initTestCase read the reading cycle through this pointer, so it is
  // set from the rig before any command can open a window.
  TfmMain* main_ = nullptr;
  // One entry per opener call; slots clear it before triggering and check its size to learn
  // whether the window opened.
  std::vector<TOpenRequest> opened_;
  // What an opener saw: the reading cycle running, the devices listed.
  struct TSeen {
    bool reading = false;
    int devices = 0;
  };
  // Kept in step with opened_: each entry is taken at the moment the opener runs. This shows
  // whether reading was paused and how many devices were listed while the window was open.
  std::vector<TSeen> seen_;

  QAction* Item(TCommand command) { return rig_.Item(command); }
  void Trigger(TCommand command) { QVERIFY(rig_.Trigger(command)); }

  // Sets the one-sensor mode and forgets any earlier address, so the next command asks again and
  // takes the slot's queued answer. Clearing the service keeps earlier slots' messages out of this
  // slot's checks.
  void FreshAddressState(bool oneSensor) {
    SetOneSensor(oneSensor);
    SetAddressAsked(false);
    service_.Clear();
  }

 private slots:
  void initTestCase() {
    // Two transducers on the line: one at address 1, and one at 0x23 with variant 0x06 and a
    // password0 of 11. Later slots address 0x23 by typing "23" and read the other at address 1.
    rig_.Prepare("[transducer]\naddress = 1\n"
                 "[transducer]\naddress = 0x23\nvariant = 0x06\npassword0 = 11\n");
    // Besides the program's own windows, commands owned by other folders are registered with
    // recording openers. Each command's row chooses what the main window does before calling the
    // opener: ask an address, check a capability, broadcast, pause the reading or forget it.
    QVERIFY(rig_.Start([this](TWindowRegistry& registry) {
      TMainWindowRig::CoreAndMainWindows(registry);
      // Windows of other folders, each with a row of the kind its owner registers.
      using B = TBeforeOpen;
      using R = TReadingAround;
      // This row places its item in the same menu as DeviceType, with its own caption and hint, an
      // alias and an extra "mode" field of 7 that the opener must receive.
      TCommandOpening placed{B::AskAddress};
      placed.place = TMenuPlace{Utf8(CommandRowOf(TCommand::DeviceType).menu), QString(), QStringLiteral("New window"),
                                QStringLiteral("A window its folder placed"), QString()};
      placed.aliases = QStringList{QStringLiteral("NewWindowAlias")};
      placed.extra.insert(QStringLiteral("mode"), 7);
      TCommandOpening underButton;
      // With no menu and a button name in the last field, the item goes under the ButtonData tool
      // button's arrow instead of into a menu.
      underButton.place = TMenuPlace{{}, {}, QStringLiteral("Under the arrow"), {}, QStringLiteral("ButtonData")};
      // The fourth field of the first three rows names a capability checked against the identity
      // of the device whose address was asked. With the 0x23 device, SensorConfig opens and
      // ClockCorrection is refused, as capabilityDecidesWhetherTheWindowOpens expects.
      const std::pair<QString, TCommandOpening> rows[] = {
          {CommandName(TCommand::SensorConfig), {B::Nothing, R::Keeps, false, AskDeviceStep(TCapability::SensorConfig)}},
          {CommandName(TCommand::ClockCorrection),
           {B::Nothing, R::PausedWhileAsking, false, AskDeviceStep(TCapability::ClockCorrection)}},
          {CommandName(TCommand::Journals), {B::Nothing, R::PausedAfterAsking, false, AskDeviceStep(TCapability::Journals)}},
          {CommandName(TCommand::DeviceType), {B::AskAddress}},
          {CommandName(TCommand::SecondSyncBroadcast), {B::Broadcast}},
          {CommandName(TCommand::Build4710), {B::Nothing, R::Paused}},
          {CommandName(TCommand::FindDevices), {B::ForgetReading, R::Keeps, true}},
          {QStringLiteral("NewWindow"), placed},
          {QStringLiteral("UnderButton"), underButton}};
      // Every row gets the same opener. It records the request and the reading state as it finds
      // them and reports success, so the slots see only the effects of the steps taken before it.
      for (const auto& [name, opening] : rows)
        registry.RegisterCommand(name, [this](const TOpenRequest& r) {
          opened_.push_back(r);
          // This reads main_ at call time, which is safe because no command can be triggered until
          // Start has returned and main_ is set below.
          seen_.push_back({main_->LiveData().IsRunning(), main_->LiveData().DeviceCount()});
          return true;
        }, opening);
    }));
    main_ = rig_.main;
    // The start, kept as a picture of the window.
    QVERIFY(main_->grab().save(QStringLiteral(MORVELL_TEST_ARTEFACTS "/mainwindow-start.png")));
  }

  void cleanupTestCase() {
    rig_.Stop();
    rig_.Release();
  }

  // Start opened channel A on the simulated port at the rig's default speed of 9600. The channel
  // panel shows the name and ends with that speed, and the start panel shows while the page
  // control and activity label stay hidden.
  void startOpensTheWorkingChannel() {
    QVERIFY(ChannelOf(ChannelA) != IO4710_NO_CHANNEL);
    const QString channelText = main_->StatusPanel(1)->text();
    QVERIFY2(channelText.startsWith(QStringLiteral("DR-")) && channelText.endsWith(QStringLiteral(":9600")),
             qPrintable(channelText));
    QVERIFY(main_->windowTitle().startsWith(Utf8(maintexts::kCaptionPrefix)));
    QVERIFY(main_->findChild<QWidget*>(QStringLiteral("StartPanel"))->isVisible());
    QVERIFY(!main_->findChild<QTabWidget*>(QStringLiteral("PageControl"))->isVisible());
    QVERIFY(!main_->findChild<QLabel*>(QStringLiteral("ActiveLabel"))->isVisible());
    QCOMPARE(service_.Count(TShownKind::Error), 0);
  }

  void menusHoldEveryItem() {
    // Each command row must have an action named "Item" plus the command's name, carrying the
    // row's caption, its hint when it is non-empty, and its hidden flag. BuildOldSeries is skipped
    // because it appears as the three numbered actions checked below.
    for (int i = 0; i < CommandCount(); ++i) {
      const TCommandRow& row = CommandRowAt(i);
      if (row.command == TCommand::BuildOldSeries) continue;
      QAction* item = Item(row.command);
      QVERIFY2(item != nullptr, row.name);
      QCOMPARE(item->text(), Utf8(row.caption));
      if (*row.hint) QCOMPARE(item->statusTip(), Utf8(row.hint));
      QCOMPARE(item->isVisible(), !row.hidden);
    }
    // These actions exist but are kept hidden.
    for (const char* name : {"ItemOneSensor", "ItemFixedData", "ItemVerify", "ItemModem", "ItemReconfig",
                             "ItemTwoChannels"}) {
      QAction* item = main_->findChild<QAction*>(QLatin1String(name));
      QVERIFY2(item != nullptr && !item->isVisible(), name);
    }
    for (const char* name : {"ItemBuildOldSeries1", "ItemBuildOldSeries2", "ItemBuildOldSeries3"}) {
      QAction* item = main_->findChild<QAction*>(QLatin1String(name));
      QVERIFY2(item != nullptr && item->isVisible(), name);
    }
    for (const char* name : {"MSetMV", "MInfoKV", "MOp4710", "MOp471017"})
      QVERIFY2(main_->findChild<QToolButton*>(QLatin1String(name)) != nullptr, name);
    // A window that is not part of the program yet leaves its item disabled.
    main_->RefreshCommandStates();
    // Tariffs has no opener registered, so refreshing the states leaves it disabled. SensorConfig,
    // registered above, and SetAddress stay enabled.
    QVERIFY(!Item(TCommand::Tariffs)->isEnabled());
    QVERIFY(Item(TCommand::SensorConfig)->isEnabled());
    QVERIFY(Item(TCommand::SetAddress)->isEnabled());
  }

  // Hex entry of a single address. "1FF" does not fit in a byte, and "FF" (the address the
  // broadcast row opens with) is refused as a typed address. "0" and "FE" are accepted, in either
  // case.
  void addressQuestion_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("address");  // -1: refused
    QTest::newRow("1FF") << QStringLiteral("1FF") << -1;
    QTest::newRow("FF") << QStringLiteral("FF") << -1;
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("FE") << QStringLiteral("FE") << 0xFE;
    QTest::newRow("fe") << QStringLiteral("fe") << 0xFE;
  }

  void addressQuestion() {
    QFETCH(QString, typed);
    QFETCH(int, address);
    FreshAddressState(false);
    service_.Answer(typed);
    const auto result = AskDeviceAddress();
    // A refusal shows only the bad-address message and yields no address. An accepted answer shows
    // no message and becomes the last address, which later questions reuse.
    if (address < 0) {
      QVERIFY(!result);
      QCOMPARE(service_.MessageTexts(), QStringList{TextBadAddressInput()});
    } else {
      QCOMPARE(result.value_or(-1), address);
      QVERIFY(service_.MessageTexts().isEmpty());
      QCOMPARE(LastAddress(), address);
    }
    const auto shown = service_.Shown();
    // Either way, the first thing shown is the address question with its caption.
    QCOMPARE(shown.front().kind, TShownKind::AskText);
    QCOMPARE(shown.front().caption, Utf8(questiontexts::kAddressCaption));
  }

  // With OneSensor set, only the first address question is shown. The second SetSensor asks
  // nothing and reports 0x23 as already listed. LoadAddressState rereads the setting each time it
  // changes, and the list is emptied so later slots start with no sensors.
  void oneSensorReusesTheFirstAddress() {
    settings::OneSensor.Write(1);
    LoadAddressState();
    service_.Clear();
    service_.Answer(QStringLiteral("23"));
    Trigger(TCommand::SetSensor);
    // Panel 2 shows the device count after the first sensor is added: the prefix followed by 1.
    QCOMPARE(main_->StatusPanel(2)->text(), Utf8(maintexts::kDeviceCountPrefix) + QStringLiteral("1"));
    Trigger(TCommand::SetSensor);
    QCOMPARE(service_.Count(TShownKind::AskText), 1);
    QCOMPARE(service_.MessageTexts(), QStringList{TextDeviceAlreadyListed(0x23)});
    Trigger(TCommand::DeleteAllSensors);
    settings::OneSensor.Write(0);
    LoadAddressState();
  }

  void escapeAndNoKeepsWindowAndChannel() {
    const int32_t channel = ChannelOf(ChannelA);
    service_.Clear();
    // The scripted "no" answers the leave question that Escape raises. The window must stay shown
    // with channel A still open, and the device at address 1 must still answer on it.
    service_.Answer(false);
    QTest::keyClick(main_, Qt::Key_Escape);
    QCOMPARE(service_.Count(TShownKind::Confirm), 1);
    QVERIFY(main_->isVisible());
    QCOMPARE(ChannelOf(ChannelA), channel);
    TSensorType identity{};
    QCOMPARE(ipcGetType(channel, 1, &identity), 1);
  }

  void numberDialogRefusesTextOfTheWrongKind() {
    auto* dialog = Windows().Find<TGetData>(QStringLiteral("TGetData"));
    QVERIFY(dialog != nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("InData"));
    field->setText(QStringLiteral("before"));
    service_.Clear();
    QString seenCaption, afterBadText;
    // Ask shows a modal dialog, and this callback runs while it is open. Typing "zz" leaves the
    // field empty and shows a bad-input message; "FE" is kept and Execute returns it.
    WhenModalShown([&](QWidget* modal) {
      seenCaption = modal->windowTitle();
      auto* in = modal->findChild<QLineEdit*>(QStringLiteral("InData"));
      in->clear();
      QTest::keyClicks(in, QStringLiteral("zz"));
      afterBadText = in->text();
      QTest::keyClicks(in, QStringLiteral("FE"));
      QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("ButtonExecute")), Qt::LeftButton);
    });
    TTextQuestion q;
    q.caption = Utf8(questiontexts::kAddressCaption);
    q.label = Utf8(questiontexts::kAddressLabel);
    q.initialText = QStringLiteral("1");
    q.inputKind = 1;
    const auto answer = dialog->Ask(q);
    QCOMPARE(answer.value_or(QString()), QStringLiteral("FE"));
    QCOMPARE(seenCaption, q.caption);
    QVERIFY(afterBadText.isEmpty());
    QVERIFY(service_.Count(TShownKind::BadInput) >= 1);
    // The registered dialog's own field keeps its text, so the question ran in a separate modal
    // widget.
    QCOMPARE(field->text(), QStringLiteral("before"));
  }

  // Each row queues the address, the current password and that password plus one. Outcome 0
  // expects the change to be reported and stored. Outcome 2 expects a no-answer message for the
  // typed address, with the password left as it was. No row sets a fault.
  void passwordChangeIsReportedOnlyWhenTaken_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("outcome");  // 0 changed, 2 no answer
    const int setpoints = static_cast<int>(TCommand::SetpointPassword);
    const int drop = static_cast<int>(TCommand::DropPassword);
    QTest::newRow("setpoints taken") << setpoints << QStringLiteral("23") << QString() << 0;
    QTest::newRow("drop taken") << drop << QStringLiteral("23") << QString() << 0;
    QTest::newRow("no device") << drop << QStringLiteral("33") << QString() << 2;
  }

  void passwordChangeIsReportedOnlyWhenTaken() {
    QFETCH(int, command);
    QFETCH(QString, address);
    QFETCH(QString, fault);
    QFETCH(int, outcome);
    const bool setpoints = command == static_cast<int>(TCommand::SetpointPassword);
    // kind 0 is read as the setpoint password and 1 as the drop password, both before and after
    // the command.
    const int kind = setpoints ? 0 : 1;
    FreshAddressState(false);
    uint32_t before = 0;
    rig_.Sim().withTransducer(0x23, [&](auto& t) { before = t.password(kind); });
    if (!fault.isEmpty()) rig_.Sim().injectFault(0x23, fault.toStdString());
    service_.Answer(address);
    service_.Answer(QString::number(before));
    service_.Answer(QString::number(before + 1));
    Trigger(static_cast<TCommand>(command));
    // The typed address is hex: "33" gives 0x33, where no device is, so TextNoAnswer(0x33) is
    // expected.
    const int addressValue = address.toInt(nullptr, 16);
    const char* description = setpoints ? maintexts::kSetpointPasswordText : maintexts::kDropPasswordText;
    const QString expected = outcome == 0 ? TextPasswordChanged(Utf8(description)) : TextNoAnswer(addressValue);
    QCOMPARE(service_.MessageTexts(), QStringList{expected});
    uint32_t after = 0;
    rig_.Sim().withTransducer(0x23, [&](auto& t) { after = t.password(kind); });
    QCOMPARE(after, outcome == 0 ? before + 1 : before);
    // Faults are cleared even in rows that set none, so the transducer is in its plain state for
    // later slots.
    rig_.Sim().clearFaults(0x23);
  }

  void cancelledPasswordIsRefused() {
    FreshAddressState(false);
    // Only the address is queued. The password question gets no answer, and the command reports
    // the password as refused.
    service_.Answer(QStringLiteral("23"));
    Trigger(TCommand::DropPassword);
    QCOMPARE(service_.MessageTexts(), QStringList{TextPasswordRefused()});
  }

  void pendingCommandsAccumulateWhileReading() {
    // The fake cycle replaces the real one. The Data button starts it, and while it runs these two
    // commands ask no address: each adds its flag to the cycle's pending commands, and the flags
    // combine with OR.
    auto fake = std::make_unique<FakeLiveData>();
    FakeLiveData* live = fake.get();
    main_->SetLiveData(std::move(fake));
    auto* data = main_->findChild<QToolButton*>(QStringLiteral("ButtonData"));
    QVERIFY(data->isEnabled());
    QTest::mouseClick(data, Qt::LeftButton);
    QVERIFY(live->running);
    service_.Clear();
    Trigger(TCommand::ClearLatchTU);
    Trigger(TCommand::ClearProcessorError);
    QCOMPARE(live->PendingCommands(), kPendingClearLatchTU | kPendingClearProcessorError);
    QCOMPARE(service_.Count(TShownKind::AskText), 0);
    QTest::mouseClick(data, Qt::LeftButton);
    QVERIFY(!live->running);
    // Removing the live data disables the Data button, which needs a cycle to act on.
    main_->SetLiveData(nullptr);
    QVERIFY(!data->isEnabled());
  }

  void capabilityDecidesWhetherTheWindowOpens_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("opens");
    QTest::newRow("configuration takes 4710-06") << static_cast<int>(TCommand::SensorConfig) << true;
    QTest::newRow("clock refuses 4710-06") << static_cast<int>(TCommand::ClockCorrection) << false;
  }

  // The 0x23 device has variant 0x06. When the capability accepts it, the opener gets the typed
  // address, channel A and the identity read from the device. When it refuses, no window opens and
  // the unsupported-device message names 0x4710 and 0x06.
  void capabilityDecidesWhetherTheWindowOpens() {
    QFETCH(int, command);
    QFETCH(bool, opens);
    FreshAddressState(false);
    opened_.clear();
    service_.Answer(QStringLiteral("23"));
    Trigger(static_cast<TCommand>(command));
    if (opens) {
      QCOMPARE(opened_.size(), size_t{1});
      QCOMPARE(opened_.front().address, 0x23);
      QCOMPARE(opened_.front().channel, ChannelOf(ChannelA));
      QVERIFY(opened_.front().identity.has_value());
      QCOMPARE(int(opened_.front().identity->variant), 0x06);
      QVERIFY(service_.MessageTexts().isEmpty());
    } else {
      QVERIFY(opened_.empty());
      char text[160];
      // snprintf truncates at the 160 bytes of the buffer, so the expected text is built the same
      // way the window builds it from the same format.
      std::snprintf(text, sizeof text, cataloguetexts::kUnsupportedFormat, 0x4710u, 0x06u);
      QCOMPARE(service_.MessageTexts(), QStringList{QString::fromUtf8(text)});
    }
  }

  // The steps before a window opens, as its opener sees them: the address
  // asked or the device chosen, reading paused around the window and going
  // on after it, or the reading list emptied for good.
  void stepsBeforeAWindowOpens_data() {
    // An address of -1 means the request's address is not checked. A readingWhileOpen of false
    // means the reading was paused around the opener; readingAfter says whether it runs again
    // afterwards. devicesWhileOpen of 0 means the reading list was emptied.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("readingWhileOpen");
    QTest::addColumn<bool>("readingAfter");
    QTest::addColumn<int>("devicesWhileOpen");
    const auto c = [](TCommand command) { return static_cast<int>(command); };
    QTest::newRow("Тип устройства: an address") << c(TCommand::DeviceType) << "23" << 0x23 << true << true << 1;
    QTest::newRow("Журналы: a device, reading paused") << c(TCommand::Journals) << "1" << 1 << false << true << 1;
    // The broadcast row asks nothing and opens with address 0xFF.
    QTest::newRow("broadcast synchronisation") << c(TCommand::SecondSyncBroadcast) << "" << 0xFF << true << true << 1;
    QTest::newRow("Build4710: reading paused") << c(TCommand::Build4710) << "" << -1 << false << true << 1;
    QTest::newRow("Поиск устройств: the list emptied") << c(TCommand::FindDevices) << "" << -1 << false << false << 0;
  }

  void stepsBeforeAWindowOpens() {
    QFETCH(int, command);
    QFETCH(QString, answer);
    QFETCH(int, address);
    QFETCH(bool, readingWhileOpen);
    QFETCH(bool, readingAfter);
    QFETCH(int, devicesWhileOpen);
    auto fake = std::make_unique<FakeLiveData>();
    FakeLiveData* live = fake.get();
    TSensorType identity{};
    // The device at address 1 is identified from the line and listed in the fake cycle before it
    // starts. A count of 1 while open therefore means the list survived, and 0 means it was
    // emptied.
    QCOMPARE(ipcGetType(ChannelOf(ChannelA), 1, &identity), 1);
    QVERIFY(live->AddIdentified(ChannelOf(ChannelA), 1, identity));
    main_->SetLiveData(std::move(fake));
    main_->DataButtonClick();
    QVERIFY(live->running);
    FreshAddressState(false);
    opened_.clear();
    seen_.clear();
    if (!answer.isEmpty()) service_.Answer(answer);
    Trigger(static_cast<TCommand>(command));
    QCOMPARE(opened_.size(), size_t{1});
    if (address >= 0) QCOMPARE(opened_.front().address, address);
    QCOMPARE(seen_.front().reading, readingWhileOpen);
    QCOMPARE(seen_.front().devices, devicesWhileOpen);
    QCOMPARE(live->running, readingAfter);
    QVERIFY(service_.MessageTexts().isEmpty());
    // The real reading cycle is not restored: later slots run without live data unless they set
    // their own.
    main_->SetLiveData(nullptr);
  }

  // A window of a folder added later: its row places the item, which opens
  // it after the row's steps with the row's extra fields; an alias opens the same.
  void placedCommandAppearsInItsMenu() {
    // The placed row's item sits in the menu named MenuMOp4710, the same menu as DeviceType's.
    auto* item = main_->findChild<QAction*>(QStringLiteral("ItemNewWindow"));
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("New window"));
    QCOMPARE(item->parent(), main_->findChild<QMenu*>(QStringLiteral("MenuMOp4710")));
    FreshAddressState(false);
    opened_.clear();
    service_.Answer(QStringLiteral("23"));
    item->trigger();
    QCOMPARE(opened_.size(), size_t{1});
    QCOMPARE(opened_.front().address, 0x23);
    // The opener receives the row's extra field as given. Opening through the alias reaches the
    // same opener, so opened_ grows to two.
    QCOMPARE(opened_.front().extra.value(QStringLiteral("mode")).toInt(), 7);
    QVERIFY(Windows().HasCommand(QStringLiteral("NewWindowAlias")));
    QVERIFY(Windows().Open(QStringLiteral("NewWindowAlias"), opened_.front()));
    QCOMPARE(opened_.size(), size_t{2});
  }

  // A row may place its item under a bar button's own arrow: the button
  // keeps its click and gains the menu.
  void placedCommandAppearsUnderItsButton() {
    auto* data = main_->findChild<QToolButton*>(QStringLiteral("ButtonData"));
    // Gaining the item turns the button into a menu-button popup, which keeps its own click.
    QVERIFY(data->menu() != nullptr);
    QCOMPARE(data->popupMode(), QToolButton::MenuButtonPopup);
    auto* item = data->menu()->findChild<QAction*>(QStringLiteral("ItemUnderButton"));
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("Under the arrow"));
    opened_.clear();
    // This row has no steps before opening, so no answer is queued.
    item->trigger();
    QCOMPARE(opened_.size(), size_t{1});
  }

  void addressOfASingleDevice() {
    // Two devices answer the broadcast at once: no address can be read.
    service_.Clear();
    Trigger(TCommand::GetAddress);
    // Both seeded devices answer at once, so the single-device read fails and the message names
    // address 0xFF.
    QCOMPARE(service_.MessageTexts(), QStringList{TextNoAnswer(0xFF)});
  }

  // SleepRead is reset to 500 before each row. Anything up to 2147483647 is stored; larger numbers
  // show one bad-input message and leave 500 in place.
  void numbersBeyondTheSettingAreRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("fits") << QStringLiteral("250") << 250;
    QTest::newRow("largest") << QStringLiteral("2147483647") << 2147483647;
    QTest::newRow("beyond a signed value") << QStringLiteral("2147483648") << 500;
    QTest::newRow("largest unsigned") << QStringLiteral("4294967295") << 500;
  }

  void numbersBeyondTheSettingAreRefused() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    settings::SleepRead.Write(500);
    service_.Clear();
    service_.Answer(typed);
    Trigger(TCommand::ReadPeriod);
    QCOMPARE(settings::SleepRead.Read(), stored);
    QCOMPARE(service_.Count(TShownKind::BadInput), stored == 500 ? 1 : 0);
    QCOMPARE(service_.Shown().front().caption, Utf8(maintexts::kReadPeriodCaption));
  }

  // ChangeAddress asks the old address and then the new one. After moving 0x23 to 0x24, the device
  // answers at 0x24 and 0x24 becomes the last address.
  void changeAddressMovesTheDevice() {
    FreshAddressState(false);
    service_.Answer(QStringLiteral("23"));
    service_.Answer(QStringLiteral("24"));
    Trigger(TCommand::ChangeAddress);
    QVERIFY(service_.MessageTexts().isEmpty());
    QCOMPARE(LastAddress(), 0x24);
    TSensorType identity{};
    QCOMPARE(ipcGetType(ChannelOf(ChannelA), 0x24, &identity), 1);
    // And back; a device that is not there is reported by the new address.
    service_.Answer(QStringLiteral("24"));
    service_.Answer(QStringLiteral("23"));
    Trigger(TCommand::ChangeAddress);
    // No device is at 0x40. The failure is reported with the new address 0x41, and the first
    // device is back at 0x23 for later slots.
    service_.Answer(QStringLiteral("40"));
    service_.Answer(QStringLiteral("41"));
    Trigger(TCommand::ChangeAddress);
    QCOMPARE(service_.MessageTexts(), QStringList{TextNoAnswer(0x41)});
    QCOMPARE(ipcGetType(ChannelOf(ChannelA), 0x23, &identity), 1);
  }

  // Panel 3 shows the status byte as two uppercase hex digits followed by a word, in red on error.
  // Panel 2 uses a different prefix for module 0x4710 than for 0x3742, and clearing leaves panel 3
  // blank.
  void statusPanels() {
    main_->ShowReadStatus(0x0A, false);
    QCOMPARE(main_->StatusPanel(3)->text(),
             Utf8(maintexts::kReadStatusPrefix) + QStringLiteral("0A ") + Utf8(maintexts::kStatusError));
    QVERIFY(main_->StatusPanel(3)->styleSheet().contains(QStringLiteral("red")));
    main_->ShowSearchStatus(0xFE, true);
    QCOMPARE(main_->StatusPanel(3)->text(),
             Utf8(maintexts::kSearchStatusPrefix) + QStringLiteral("FE ") + Utf8(maintexts::kStatusOk));
    main_->ShowModuleType(0x3742);
    QCOMPARE(main_->StatusPanel(2)->text(), Utf8(maintexts::kModulePrefix) + QStringLiteral("3742"));
    main_->ShowModuleType(0x4710);
    QCOMPARE(main_->StatusPanel(2)->text(), Utf8(maintexts::kModuleSensorPrefix) + QStringLiteral("4710"));
    main_->ClearReadStatus();
    QCOMPARE(main_->StatusPanel(3)->text().trimmed(), QString());
  }

  void activityLabelFromAWorker() {
    // The program's own message service draws into the window's label.
    TMessageService* scripted = SetMessageService(nullptr);
    auto* label = main_->findChild<QLabel*>(QStringLiteral("ActiveLabel"));
    const QString text = Utf8(cataloguetexts::kSearchingDevices);
    // The calls come from other threads, so QTRY waits for the label to change on the main thread.
    std::unique_ptr<QThread> worker(QThread::create([&] { Messages().ShowActivity(text); }));
    worker->start();
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), text);
    worker->wait();
    worker.reset(QThread::create([] { Messages().HideActivity(); }));
    worker->start();
    QTRY_VERIFY(!label->isVisible());
    worker->wait();
    SetMessageService(scripted);
  }

  void workDisablesTheBarAndShowsItsActivity() {
    TMessageService* scripted = SetMessageService(nullptr);
    auto* label = main_->findChild<QLabel*>(QStringLiteral("ActiveLabel"));
    auto* bar = main_->findChild<QWidget*>(QStringLiteral("MainPanel"));
    const QString text = Utf8(cataloguetexts::kSearchingDevices);
    TMainWindowService* service = MainWindowService();
    // The main window is itself the main-window service that commands use.
    QCOMPARE(service, static_cast<TMainWindowService*>(main_));
    // BeginWork calls nest. The bar stays disabled until EndWork has been called as many times,
    // and the activity label hides only after the last one.
    service->BeginWork(text);
    service->BeginWork(text);  // nested work ends with the outer one
    QVERIFY(!bar->isEnabled());
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), text);
    service->EndWork();
    QVERIFY(!bar->isEnabled());
    service->EndWork();
    QVERIFY(bar->isEnabled());
    QTRY_VERIFY(!label->isVisible());
    SetMessageService(scripted);
  }

  void windowPlaceIsKeptBetweenRuns() {
    // The window has a fixed size: its place is what changes.
    const QPoint before = main_->pos();
    main_->move(before + QPoint(37, 23));
    QTRY_COMPARE(main_->pos(), before + QPoint(37, 23));
    main_->SaveWindowState();  // as closing does
    {
      TfmMain next;
      next.RestoreWindowState();  // as the first showing does
      // Within the frame's width: a window not yet shown has no frame of its own.
      QVERIFY((next.pos() - (before + QPoint(37, 23))).manhattanLength() <= 8);
      QCOMPARE(next.size(), main_->size());
    }
    main_->move(before);
    // The second window took the message service's label and hint panel.
    WidgetMessages().SetActivityLabel(main_->findChild<QLabel*>(QStringLiteral("ActiveLabel")));
    WidgetMessages().SetHintPanel(main_->StatusPanel(0));
  }

  void portMenu() {
    // A port that is not there leaves the working port as it was.
    service_.Clear();
    auto* com9 = main_->findChild<QAction*>(QStringLiteral("ItemOpenCOM9"));
    QVERIFY(com9 != nullptr);
    com9->trigger();
    // Opening COM9 fails with a message naming port 9, and the stored working port stays the
    // simulated one.
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(texts::kCannotOpenCom) + QStringLiteral("9")});
    QCOMPARE(settings::ComPortA.Read(), rig_.Sim().comPort());
    // With the working channel closed, the simulated port opens as it.
    QVERIFY(CloseChannel(ChannelA));
    service_.Clear();
    main_->findChild<QAction*>(QStringLiteral("ItemOpenCOM%1").arg(rig_.Sim().comPort()))->trigger();
    QVERIFY2(service_.MessageTexts().isEmpty(), qPrintable(service_.MessageTexts().join(QLatin1Char('|'))));
    QVERIFY(ChannelOf(ChannelA) != IO4710_NO_CHANNEL);
    QVERIFY(main_->StatusPanel(1)->text().endsWith(QStringLiteral(":9600")));
    // The read timeout is stored as typed.
    service_.Answer(QStringLiteral("40"));
    main_->findChild<QAction*>(QStringLiteral("ItemTimeout"))->trigger();
    QCOMPARE(settings::TimeOutConstant.Read(), 40);
    // The timeout is reset to 0 so that no later run starts with it.
    settings::TimeOutConstant.Write(0);
  }
};

// QTEST_MAIN creates the application and runs the slots. The moc include provides the Q_OBJECT
// code for the class defined in this file.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
