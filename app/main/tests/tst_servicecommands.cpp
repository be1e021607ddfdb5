// The main window's own service commands on real widgets, offscreen, against
// the simulated line: clock synchronisation, counter resets, start values,
// the flash test, the password reset of older devices, single device
// detection and the search of transducers.
#include "channels/channelslots.h"
#include "channels/workingchannel.h"
#include "core/commandtable.h"
#include "core/fixedpause.h"
#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "main/fmmmain.h"
#include "main/servicecommands.h"
#include "main/servicetexts.h"
#include "mainwindowrig.h"
#include "ui/questions.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <chrono>
#include <optional>

using namespace morvell;
using morvell::sim::transducer::Transducer;
using morvell::testing::TMainWindowRig;

namespace {

// Line 1: three transducers at 9600 that hold still; line 2: one device at an
// unknown speed and address.
constexpr char kSeed[] =
    "[transducer]\naddress = 1\nload = 0\nmoving = off\nenergy_wh = 5000\npassword1 = 77\n"
    "archive9_fill = 5\n"
    "[transducer]\naddress = 2\nvariant = 0x04\nversion = 7\nload = 0\nmoving = off\n"
    "password0 = 5\npassword1 = 6\n"
    "[transducer]\naddress = 3\nload = 0\nmoving = off\narchive9_erased = on\n"
    "[transducer]\nline = 2\naddress = 0x42\nspeed = 2400\n";

constexpr uint16_t kHiddenPrefixCommand = 24;

}  // namespace

class ServiceCommandsTest : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;
  TScriptedMessageService& service_ = rig_.service;
  TfmMain* main_ = nullptr;

  QAction* Item(TCommand command) { return rig_.Item(command); }
  void Trigger(TCommand command) { QVERIFY(rig_.Trigger(command)); }

  // Address and then password answers, from a fresh address state.
  void AnswerAddress(int address) {
    SetAddressAsked(false);
    SetOneSensor(false);
    service_.Answer(QString::number(address, 16));
  }

  TServiceCommands* Commands() { return main_->findChild<TServiceCommands*>(QStringLiteral("ServiceCommands")); }

  // The commands run their exchanges on the worker: the window goes on meanwhile.
  void TriggerAndWait(TCommand command) {
    Trigger(command);
    QVERIFY(QTest::qWaitFor([this] { return !Commands()->Busy(); }, 30000));
  }

  template <typename F>
  void WithDevice(uint16_t address, F&& f, int line = 1) {
    rig_.Sim().withTransducer(address, std::forward<F>(f), line);
  }

  void UseLine(int line, uint32_t speed) {
    settings::ComPortA.Write(rig_.Sim().comPort(line));
    settings::ComPortSpeedA.Write(static_cast<int32_t>(speed));
    CloseChannel(ChannelA);
    QVERIFY(ReopenWorkingChannel());
  }

 private slots:
  void initTestCase() {
    rig_.Prepare(kSeed);
    // Silent addresses cost one short read timeout and request pause each.
    int32_t timeout = 10;
    xSetDLLConfig(IO_CFG_READ_TIMEOUT, &timeout);
    settings::IODelay.Write(2);
    QVERIFY(rig_.Start());
    main_ = rig_.main;
  }

  void cleanupTestCase() {
    rig_.Stop();
    rig_.Release();
  }

  void init() { service_.Clear(); }

  void sendMoment_data() {
    QTest::addColumn<uint>("speed");
    QTest::addColumn<double>("moment");
    QTest::newRow("9600") << 9600u << 981.25;
    QTest::newRow("2400") << 2400u << 925.0;
    QTest::newRow("115200") << 115200u << 998.4375;
    QTest::newRow("0") << 0u << 1000.0;
  }

  void sendMoment() {
    QFETCH(uint, speed);
    QFETCH(double, moment);
    QCOMPARE(SyncSendMoment(speed), moment);
  }

  void clockSynchronisationBringsEveryDeviceToThePcMinute() {
    QAction* item = Item(TCommand::TimeSyncTimer);
    QVERIFY(item->isCheckable());
    Trigger(TCommand::TimeSyncTimer);  // checks it
    TServiceCommands* commands = Commands();
    QVERIFY(commands != nullptr);
    QVERIFY(commands->TimeSyncRunning());

    // The PC's clock as the tick sees it stands at second 58 now, so that the
    // tick sends within about a second instead of waiting for the minute.
    const QDateTime real = QDateTime::currentDateTime();
    const qint64 shift = (58 - real.time().second() + 60) % 60;
    commands->SetLocalClock([shift] { return QDateTime::currentDateTime().addSecs(shift); });
    // Device clocks 20 s ahead of and behind that PC clock.
    for (const auto& [address, ahead] : {std::pair<uint16_t, int>{1, 20}, {2, -20}, {3, 5}})
      WithDevice(address, [&](Transducer& t) { t.clock().setOffset(std::chrono::seconds(shift + ahead)); });
    rig_.Sim().clearRequests();
    commands->TimeSyncTick();
    // The tick returns at once; the request goes when its moment has come.
    QVERIFY(rig_.Sim().requests().empty());
    QVERIFY(QTest::qWaitFor([&] { return !rig_.Sim().requests().empty(); }, 5000));
    const auto requests = rig_.Sim().requests();
    QCOMPARE(requests.front().command, uint8_t{27});
    QCOMPARE(requests.front().address, uint16_t{0xFF});
    // Each device now agrees with the shifted clock: its offset from the real time is the shift.
    for (const uint16_t address : {1, 2, 3})
      WithDevice(address, [&](Transducer& t) {
        const double offset = std::chrono::duration<double>(t.clock().offset()).count();
        QVERIFY2(std::abs(offset - static_cast<double>(shift)) < 1.0, qPrintable(QString::number(offset)));
      });

    // Without a working channel a tick sends nothing and says so.
    CloseChannel(ChannelA);
    rig_.Sim().clearRequests();
    commands->TimeSyncTick();
    QCOMPARE(main_->StatusPanel(3)->text(), Utf8(servicetexts::kSyncSkipped));
    QVERIFY(rig_.Sim().requests().empty());
    QVERIFY(ReopenWorkingChannel());

    Trigger(TCommand::TimeSyncTimer);
    QVERIFY(!item->isChecked());
    QVERIFY(!commands->TimeSyncRunning());
  }

  void counterResets() {
    TRecordedPauses pauses;
    // A wrong password leaves the energy counters.
    AnswerAddress(1);
    service_.Answer(QStringLiteral("12"));
    TriggerAndWait(TCommand::ResetEnergy);
    QCOMPARE(service_.MessageTexts(), QStringList{TextWrongPassword(1)});
    QCOMPARE(pauses.Pauses(), std::vector<int>{200});

    service_.Clear();
    AnswerAddress(1);
    service_.Answer(QStringLiteral("77"));
    TriggerAndWait(TCommand::ResetEnergy);
    QCOMPARE(service_.MessageTexts(), QStringList{TextEnergyCountersCleared(1)});
    WithDevice(1, [](Transducer& t) { QCOMPARE(t.measurements().energies().activeConsumed, 0.0); });

    // Counters already at zero: no password is asked.
    service_.Clear();
    AnswerAddress(1);
    TriggerAndWait(TCommand::ResetEnergy);
    QCOMPARE(service_.MessageTexts(), QStringList{TextCountersAlreadyZero(1)});
    QCOMPARE(service_.PendingAnswers(), 0);

    service_.Clear();
    WithDevice(1, [](Transducer& t) { t.measurements().energies().pulses1 = 1234; });
    AnswerAddress(1);
    service_.Answer(QStringLiteral("77"));
    TriggerAndWait(TCommand::ResetPulses);
    QCOMPARE(service_.MessageTexts(), QStringList{TextPulseCountersCleared(1)});
    WithDevice(1, [](Transducer& t) { QCOMPARE(t.measurements().energies().pulses1, 0.0); });

    service_.Clear();
    AnswerAddress(0x30);
    TriggerAndWait(TCommand::ResetPulses);
    QCOMPARE(service_.MessageTexts(), QStringList{TextNoAnswer(0x30)});
  }

  void startValuesClearCountersAndJournals() {
    TRecordedPauses pauses;
    WithDevice(1, [](Transducer& t) { t.measurements().energies().activeConsumed = 900; });
    AnswerAddress(1);
    service_.Answer(QStringLiteral("77"));
    TriggerAndWait(TCommand::StartValues);
    QCOMPARE(service_.MessageTexts(), QStringList{});
    QCOMPARE(pauses.Pauses(), (std::vector<int>{200, 200}));
    uint8_t info[15] = {};
    QCOMPARE(ipcMGetInfo(ChannelOf(ChannelA), 1, 9, info), 1);
    QCOMPARE(info[0] | info[1] << 8, 0);
    WithDevice(1, [](Transducer& t) { QCOMPARE(t.measurements().energies().activeConsumed, 0.0); });

    // With the wrong password the counters stay and say so.
    service_.Clear();
    WithDevice(1, [](Transducer& t) { t.measurements().energies().activeConsumed = 900; });
    AnswerAddress(1);
    service_.Answer(QStringLiteral("1"));
    TriggerAndWait(TCommand::StartValues);
    QVERIFY(service_.MessageTexts().contains(Utf8(servicetexts::kCountersNotZero)));
  }

  void flashTest() {
    TRecordedPauses pauses;
    AnswerAddress(1);
    TriggerAndWait(TCommand::FlashTest);
    QCOMPARE(service_.MessageTexts(), QStringList{});
    QCOMPARE(pauses.Pauses(), (std::vector<int>{200, 50, 50, 50, 50, 50, 50, 50}));

    // Journal 9 of device 3 reads as an erased chip: the test stops there.
    service_.Clear();
    pauses.Clear();
    AnswerAddress(3);
    TriggerAndWait(TCommand::FlashTest);
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(servicetexts::kFlashBroken)});
    QCOMPARE(pauses.Pauses(), (std::vector<int>{200, 50, 50}));
  }

  // The reading cycle stops for a command's exchanges and goes on afterwards.
  void readingPausesForACommand() {
    QVERIFY(main_->LiveData().AddDevice(ChannelOf(ChannelA), 1) == TAddResult::Added);
    main_->DataButtonClick();
    QVERIFY(main_->LiveData().IsRunning());
    TRecordedPauses pauses;
    AnswerAddress(1);
    Trigger(TCommand::FlashTest);
    QVERIFY(Commands()->Busy());
    QVERIFY(!main_->LiveData().IsRunning());
    QVERIFY(QTest::qWaitFor([this] { return !Commands()->Busy(); }, 30000));
    QVERIFY(main_->LiveData().IsRunning());
    QCOMPARE(service_.MessageTexts(), QStringList{});
    main_->DataButtonClick();
    QVERIFY(!main_->LiveData().IsRunning());
    main_->LiveData().Clear();
  }

  void passwordResetOnlyForDevicesThatHaveIt() {
    // Variant 0x17 does not qualify: the refusal, and no hidden command sent.
    rig_.Sim().clearRequests();
    AnswerAddress(1);
    TriggerAndWait(TCommand::PasswordReset04);
    QCOMPARE(service_.MessageTexts(),
             QStringList{QString::asprintf(servicetexts::kNotSupportedFormat, 0x4710u, 0x17u, 23u)});
    for (const auto& r : rig_.Sim().requests()) QVERIFY(r.command != kHiddenPrefixCommand);

    service_.Clear();
    AnswerAddress(0x30);
    TriggerAndWait(TCommand::PasswordReset04);
    QCOMPARE(service_.MessageTexts(), QStringList{TextNoAnswer(0x30)});

    service_.Clear();
    AnswerAddress(2);
    TriggerAndWait(TCommand::PasswordReset04);
    QCOMPARE(service_.MessageTexts(), QStringList{});
    WithDevice(2, [](Transducer& t) {
      QCOMPARE(t.password(0), 0u);
      QCOMPARE(t.password(1), 0u);
    });
  }

  void detectionFindsTheSingleDeviceAndSetsThePortBack() {
    UseLine(2, 9600);
    service_.AnswerBox(TBoxAnswer::Cancel);
    TriggerAndWait(TCommand::DetectDevice);
    const auto shown = service_.Shown();
    QCOMPARE(shown.back().caption, Utf8(servicetexts::kFoundCaption));
    QCOMPARE(shown.back().text, Utf8(servicetexts::kFoundAddressPrefix) + QStringLiteral("42") +
                                     Utf8(servicetexts::kFoundSpeedPrefix) + QStringLiteral("2400"));
    QCOMPARE(comGetSpeed(ChannelOf(ChannelA)), 9600u);

    service_.Clear();
    rig_.Sim().injectFault(0x42, "silence always", 2);
    TriggerAndWait(TCommand::DetectDevice);
    QCOMPARE(service_.Shown().back().text, Utf8(servicetexts::kDeviceNotFound));
    rig_.Sim().clearFaults(0x42, 2);
    UseLine(1, 9600);
  }

  void searchOfTransducersListsEveryDevice() {
    UseLine(1, 19200);
    Item(TCommand::Search4710)->setVisible(true);  // a hidden item
    TriggerAndWait(TCommand::Search4710);
    QCOMPARE(service_.MessageTexts(), QStringList{});
    QCOMPARE(main_->LiveData().DeviceCount(), 3);
    QCOMPARE(comGetSpeed(ChannelOf(ChannelA)), 9600u);
    QCOMPARE(settings::ComPortSpeedA.Read(), 9600);
    QVERIFY(AddressAsked());
    QCOMPARE(LastAddress(), 3);
    QVERIFY(!OneSensor());
    main_->LiveData().Clear();

    // A line without transducers.
    UseLine(2, 9600);
    rig_.Sim().injectFault(0x42, "silence always", 2);
    service_.Clear();
    TriggerAndWait(TCommand::Search4710);
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(servicetexts::kNoTransducersOnLine)});
    rig_.Sim().clearFaults(0x42, 2);
    UseLine(1, 9600);
  }

  void escStopsTheSearchAndKeepsWhatItFound() {
    UseLine(1, 9600);
    main_->LiveData().Clear();
    rig_.Sim().clearRequests();
    Trigger(TCommand::Search4710);
    // The window serves its events and shows the work; its commands wait.
    QVERIFY(main_->Working());
    QVERIFY(QTest::qWaitFor([this] { return rig_.Sim().requests().size() > 12; }, 10000));
    QTest::keyClick(main_, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([this] { return !Commands()->Busy(); }, 5000));
    QVERIFY(main_->isVisible());
    QVERIFY(!main_->Working());
    // The devices at the first addresses were listed; the scan did not reach the end.
    QCOMPARE(main_->LiveData().DeviceCount(), 3);
    int highest = 0;
    for (const auto& r : rig_.Sim().requests()) highest = std::max(highest, int(r.address == 0xFF ? 0 : r.address));
    QVERIFY(highest < 200);
    main_->LiveData().Clear();
  }
};

QTEST_MAIN(ServiceCommandsTest)
#include "tst_servicecommands.moc"
