// The live monitor on real widgets, offscreen, against the simulated line:
// "Данные" with two transducers fills the pages with the simulator's
// values, a silent device is reported in the status bar, the list changes
// while reading, and stopping gives the picture back.
#include "channels/channelslots.h"
#include "channels/librarysetup.h"
#include "channels/workingchannel.h"
#include "core/displayformat.h"
#include "core/messageservice.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "live/livecycle.h"
#include "live/livetexts.h"
#include "main/fmmmain.h"
#include "main/maintexts.h"
#include "mainwindowrig.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace morvell;
namespace simt = morvell::sim::transducer;
using morvell::testing::TMainWindowRig;

namespace {

// Two transducers holding still at their working points: 3 x 220 V / 5 A
// at half load, and a variant 0x18 (3 x 60 V / 5 A, with precise data).
constexpr char kSeed[] =
    "[transducer]\naddress = 1\nvariant = 0x17\nversion = 23\ninput = 5\nload = 0.5\npower_factor = 0.8\n"
    "moving = off\nserial = 12345\nanalog1_ma = 12.5\n"
    "[transducer]\naddress = 2\nvariant = 0x18\nversion = 7\ninput = 3\nload = 0.4\npower_factor = 0.6\n"
    "moving = off\nserial = 777\ntelesignal = 0x05\n";

}  // namespace

class LivePagesTest : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;
  TScriptedMessageService& service_ = rig_.service;
  TfmMain* main_ = nullptr;
  TLiveCycle* cycle_ = nullptr;

  QLabel* L(const char* name) { return main_->findChild<QLabel*>(QLatin1String(name)); }
  QString T(const char* name) {
    QLabel* l = L(name);
    return l ? l->text() : QStringLiteral("<missing>");
  }
  // Waits (bounded) until `count` more results were drawn.
  bool WaitDrawn(int count) {
    const int target = cycle_->DrawnCount() + count;
    return QTest::qWaitFor([&] { return cycle_->DrawnCount() >= target; }, 30000);
  }
  // Waits until the pages show the device at `address`.
  bool WaitShown(uint32_t serial) {
    return QTest::qWaitFor([&] { return T("LabelSN") == QString::number(serial); }, 30000);
  }

 private slots:
  void initTestCase() {
    rig_.Prepare(kSeed);
    settings::SleepRead.Write(20);
    QVERIFY(rig_.Start());
    main_ = rig_.main;
    cycle_ = dynamic_cast<TLiveCycle*>(&main_->LiveData());
    QVERIFY(cycle_ != nullptr);
  }

  void cleanupTestCase() {
    rig_.Stop();
    rig_.Release();
  }

  void pagesAreNamedAndInOrder() {
    QTabWidget* pages = main_->PageControl();
    const char* names[] = {"TabSheetPhase", "TabSheetEnergy", "TabSheetFixData", "TabSheetTU", "TabSheetActSt",
                           "TabSheetStatus", "TabSheetNetC", "TS048", "Phase24TabSheet"};
    QCOMPARE(pages->count(), 9);
    for (int i = 0; i < 9; ++i) QCOMPARE(pages->widget(i)->objectName(), QLatin1String(names[i]));
    QCOMPARE(pages->tabText(0), Utf8(livetexts::kPagePhase));
    QCOMPARE(pages->tabToolTip(0), Utf8(livetexts::kHintPhase));
  }

  void dataFillsThePagesWithTheSimulatorsValues() {
    const io_handle_t channel = ChannelOf(ChannelA);
    QCOMPARE(main_->LiveData().AddDevice(channel, 1), TAddResult::Added);
    QCOMPARE(main_->LiveData().AddDevice(channel, 2), TAddResult::Added);
    QCOMPARE(main_->LiveData().AddDevice(channel, 2), TAddResult::AlreadyListed);
    auto* data = main_->findChild<QToolButton*>(QStringLiteral("ButtonData"));
    QVERIFY(data && data->isEnabled());
    QTest::mouseClick(data, Qt::LeftButton);
    QVERIFY(cycle_->IsRunning());
    QVERIFY(main_->PageControl()->isVisible());
    QCOMPARE(data->text(), Utf8(livetexts::kCaptionStop));

    // Device 1: 220 V, 2.5 A, P = 220 x 2.5 x 0.8 = 440 W per phase.
    QVERIFY(WaitShown(12345));
    QCOMPARE(T("TokALabelV"), PhaseCurrentText(2500));
    QCOMPARE(T("NaprBLabelV"), VoltageText(2200));
    QCOMPARE(T("PeveraCLabelV"), ActivePowerText(4400));
    QCOMPARE(T("IntNaprALabelV"), VoltageText(2200));
    QCOMPARE(T("CosFMALabelV"), CosFiText(2500, 2200, 4400));
    uint16_t frequency = 0;
    rig_.Sim().withTransducer(1, [&](simt::Transducer& t) { frequency = t.traits().frequencyWord(50.0); });
    TSensorType id{};
    id.model = IO_MODEL_4710;
    id.variant = 0x17;
    id.version = 23;
    QCOMPARE(T("FreqLabelV1"), FrequencyText(frequency, id));
    QCOMPARE(T("LabelModel"), QStringLiteral("4710") + Utf8(livetexts::kDash) + QStringLiteral("17"));
    // Version 23 of variant 0x17 measures the temperature inside the case.
    QCOMPARE(T("L_AN1"), Utf8(livetexts::kTemperature));
    QCOMPARE(T("LA_N1X"), Utf8(livetexts::kUnitC));
    QCOMPARE(T("L_AN2_"), Utf8(livetexts::kNotUsed));
    // Network page: three phases of 220 V x 2.5 A.
    QCOMPARE(T("GrossPower"), FormatC("%4.2f", 3 * 220.0 * 2.5));
    QCOMPARE(T("PowerFactor"), FormatC("%4.2f", 0.8));
    // Variant 0x17 has no precise data.
    QVERIFY(!main_->PageControl()->isTabVisible(8));

    // Device 2: 60 V, 2 A; its precise data page shows.
    QVERIFY(WaitShown(777));
    QCOMPARE(T("TokALabelV"), PhaseCurrentText(2000));
    QCOMPARE(T("NaprALabelV"), VoltageText(600));
    QVERIFY(main_->PageControl()->isTabVisible(8));
    QCOMPARE(T("L_AN2"), Utf8(livetexts::kPreviousTS));
    // The eight-channel indicator panel of variant 0x18, telesignals 1 and 3 on.
    QVERIFY(main_->findChild<QWidget*>(QStringLiteral("BackPanel18"))->isVisibleTo(main_->PageControl()->widget(3)));
    QCOMPARE(TMeasurementPages::LampOf(L("TC1")), kLampStateOn);
    QCOMPARE(TMeasurementPages::LampOf(L("TC2")), kLampOff);
    QCOMPARE(TMeasurementPages::LampOf(L("TC3")), kLampStateOn);
    QCOMPARE(main_->findChild<QCheckBox*>(QStringLiteral("StCurrent"))->text(), Utf8(livetexts::kSetpoint1));

    // Status: the last read is reported in panel 3.
    QVERIFY(QTest::qWaitFor([&] { return main_->StatusPanel(3)->text().endsWith(Utf8(maintexts::kStatusOk)); }, 10000));
    QVERIFY(main_->StatusPanel(2)->text().endsWith(QStringLiteral("2")));

    // The picture of the phases page for the documentation.
    QVERIFY(WaitShown(12345));
    main_->PageControl()->setCurrentIndex(0);
    QVERIFY(main_->grab().save(QStringLiteral(MORVELL_TEST_ARTEFACTS "/live-phases.png")));
  }

  void silentDeviceShowsErrorInRed() {
    QVERIFY(cycle_->IsRunning());
    rig_.Sim().injectFault(2, "silence always");
    const QString error = Utf8(maintexts::kReadStatusPrefix) + QStringLiteral("02 ") + Utf8(maintexts::kStatusError);
    QVERIFY(QTest::qWaitFor([&] { return main_->StatusPanel(3)->text() == error; }, 30000));
    QVERIFY(main_->StatusPanel(3)->styleSheet().contains(QStringLiteral("red")));
    rig_.Sim().clearFaults(2);
    // The device answers again in a later pass.
    QVERIFY(QTest::qWaitFor([&] { return main_->StatusPanel(3)->text().startsWith(Utf8(maintexts::kReadStatusPrefix) + QStringLiteral("02 ")) &&
                                         main_->StatusPanel(3)->text().endsWith(Utf8(maintexts::kStatusOk)); },
                            30000));
  }

  void listChangesWhileReading() {
    QVERIFY(cycle_->IsRunning());
    const io_handle_t channel = ChannelOf(ChannelA);
    QVERIFY(main_->LiveData().RemoveDevice(channel, 1));
    QVERIFY(WaitDrawn(3));
    // Only device 2 is read now.
    QVERIFY(WaitShown(777));
    QVERIFY(WaitDrawn(2));
    QCOMPARE(T("LabelSN"), QStringLiteral("777"));
    // Its precise data are read once their page is the one shown.
    QVERIFY(!cycle_->Reader().PreciseWanted());
    main_->PageControl()->setCurrentIndex(8);
    QVERIFY(cycle_->Reader().PreciseWanted());
    QVERIFY(QTest::qWaitFor([&] { return T("U10A") == FormatC("%4.5f", 60.0); }, 30000));
    QCOMPARE(T("I10B"), FormatC("%4.5f", 2.0));
    main_->PageControl()->setCurrentIndex(0);
    QVERIFY(!cycle_->Reader().PreciseWanted());
    QCOMPARE(main_->LiveData().AddDevice(channel, 1), TAddResult::Added);
    QVERIFY(WaitShown(12345));
  }

  void stopGivesThePictureBackAndClears() {
    auto* data = main_->findChild<QToolButton*>(QStringLiteral("ButtonData"));
    QTest::mouseClick(data, Qt::LeftButton);
    QVERIFY(!cycle_->IsRunning());
    QVERIFY(!main_->PageControl()->isVisible());
    QCOMPARE(data->text(), Utf8(livetexts::kCaptionData));
    QVERIFY(main_->StopReading(true) == false);
    // The button cleared the pages itself.
    QCOMPARE(T("TokALabelV"), QString());
    QCOMPARE(T("GrossPower"), QStringLiteral(" "));
    // A result queued before the stop is not drawn afterwards.
    const int drawn = cycle_->DrawnCount();
    QTest::qWait(0);
    QCOMPARE(cycle_->DrawnCount(), drawn);
  }

  void unpluggedAdapterStopsReadingAndTheNextOpenWorks() {
    auto* data = main_->findChild<QToolButton*>(QStringLiteral("ButtonData"));
    if (cycle_->DeviceCount() == 0) QCOMPARE(main_->LiveData().AddDevice(ChannelOf(ChannelA), 1), TAddResult::Added);
    if (!cycle_->IsRunning()) QTest::mouseClick(data, Qt::LeftButton);
    QVERIFY(cycle_->IsRunning());
    QVERIFY(WaitDrawn(1));
    const int port = rig_.Sim().comPort();
    const QString path = QString::fromStdString(rig_.Sim().path());
    rig_.Unplug();
    const QString told = Utf8(livetexts::kPortWentAway).arg(port).arg(path);
    QVERIFY(QTest::qWaitFor([&] { return service_.MessageTexts().contains(told); }, 30000));
    QVERIFY(!cycle_->IsRunning());
    QCOMPARE(ChannelOf(ChannelA), -1);
    QCOMPARE(service_.MessageTexts().count(told), 1);
    // Plugged in again: the port opens anew and the reading goes on.
    rig_.Replug();
    ApplyPortMap();
    QVERIFY(ReopenWorkingChannel());
    main_->LiveData().Clear();
    QCOMPARE(main_->LiveData().AddDevice(ChannelOf(ChannelA), 1), TAddResult::Added);
    QTest::mouseClick(data, Qt::LeftButton);
    QVERIFY(cycle_->IsRunning());
    QVERIFY(WaitDrawn(2));
  }
};

QTEST_MAIN(LivePagesTest)
#include "tst_livepages.moc"
