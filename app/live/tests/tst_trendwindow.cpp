// The trend window on real widgets, offscreen, against the simulated line:
// three transducers read, two quantities picked in the tree (an axis per
// unit), a marker, the view saved as PNG and its data as CSV, the recording
// written, and a folder that cannot be written ending the recording with a
// message while the reading goes on.
#include "channels/channelslots.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "live/livecycle.h"
#include "live/livetexts.h"
#include "live/livetrends.h"
#include "live/livewindows.h"
#include "live/trendbuttons.h"
#include "live/trendtexts.h"
#include "live/trendwindow.h"
#include "main/fmmmain.h"
#include "mainwindowrig.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QWheelEvent>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>

using namespace morvell;
using morvell::testing::TMainWindowRig;

namespace {

// The simulated line's setup, three transducer sections for addresses 1 to 3, which initTestCase
// hands to the rig before it starts.
constexpr char kSeed[] =
    "[transducer]\naddress = 1\nvariant = 0x17\nversion = 23\ninput = 5\nload = 0.5\npower_factor = 0.8\n"
    "moving = off\nserial = 12345\n"
    "[transducer]\naddress = 2\nvariant = 0x18\nversion = 7\ninput = 3\nload = 0.4\npower_factor = 0.6\n"
    "moving = off\nserial = 777\n"
    "[transducer]\naddress = 3\nvariant = 0x17\nversion = 23\ninput = 5\nload = 0.2\npower_factor = 0.9\n"
    "moving = off\nserial = 4242\n";

// Gives an empty list when the file cannot be opened, so a wait polling a file not yet created
// just keeps waiting; skipping empty parts drops the entry after a trailing newline.
QStringList ReadLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// QtTest runs the private slots in declaration order on one window and one running cycle, so each
// test relies on what the earlier ones left: the window opened by the first, the two series
// checked by the second.
class TrendWindowTest : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;
  TLiveCycle* cycle_ = nullptr;
  // Null until opensFromTheDataButtonsMenu opens the window, so Child, Leaf and every later test
  // need that test to have run.
  TfmTrends* window_ = nullptr;

  template <class T>
  T* Child(const char* name) {
    // Null when the window has no child of that type and name.
    return window_->findChild<T*>(QLatin1String(name));
  }
  // Accepts an item only when it has a grandparent, a leaf under a group under a device row, and
  // the device row's text is the device caption formatted with the address; null while the tree
  // has no such leaf.
  QTreeWidgetItem* Leaf(int address, const QString& quantity) {
    QTreeWidget* tree = Child<QTreeWidget>("TrendTree");
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      QTreeWidgetItem* device = (*it)->parent() ? (*it)->parent()->parent() : nullptr;
      if (device && (*it)->text(0) == quantity &&
          device->text(0) == Utf8(trendtexts::kDeviceFormat).arg(address))
        return *it;
    }
    return nullptr;
  }
  bool WaitDrawn(int count) {
    // Counts from the drawn total at the call, so only fresh cycles count: from 10, WaitDrawn(6)
    // succeeds once 16 are drawn, within 30 s.
    const int target = cycle_->DrawnCount() + count;
    return QTest::qWaitFor([&] { return cycle_->DrawnCount() >= target; }, 30000);
  }

 private slots:
  // Shortens the pause between reads so cycles come quickly, registers the core and live windows,
  // adds the three addresses on channel A, starts reading with the data button, and waits until
  // address 3's current has a series, so every later test finds all three devices in the model.
  void initTestCase() {
    rig_.Prepare(kSeed);
    settings::SleepRead.Write(20);
    QVERIFY(rig_.Start([](TWindowRegistry& registry) {
      TMainWindowRig::CoreAndMainWindows(registry);
      RegisterLiveWindows(registry);
    }));
    cycle_ = dynamic_cast<TLiveCycle*>(&rig_.main->LiveData());
    QVERIFY(cycle_ != nullptr);
    for (int address : {1, 2, 3}) QCOMPARE(cycle_->AddDevice(ChannelOf(ChannelA), address), TAddResult::Added);
    QTest::mouseClick(rig_.main->findChild<QToolButton*>(QStringLiteral("ButtonData")), Qt::LeftButton);
    QVERIFY(cycle_->IsRunning());
    QVERIFY(QTest::qWaitFor([] { return LiveTrends().Model().Find(ChannelOf(ChannelA), 3, "I_A") >= 0; }, 30000));
  }

  void cleanupTestCase() {
    // The recorder is stopped and joined before the rig stops, so it is no longer running while
    // the rig shuts down.
    LiveTrends().Recorder().StopAndJoin();
    rig_.Stop();
    rig_.Release();
  }

  // The menu action is found by "Item" plus the command's name; triggering it must show one
  // TfmTrends, and the monitor's button must bring up that same instance rather than a second.
  void opensFromTheDataButtonsMenu() {
    QMenu* menu = rig_.main->findChild<QToolButton*>(QStringLiteral("ButtonData"))->menu();
    QVERIFY(menu != nullptr);
    auto* item = menu->findChild<QAction*>(QStringLiteral("Item") + TrendsCommand());
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), Utf8(livetexts::kTrendsItem));
    item->trigger();
    window_ = rig_.main->findChild<TfmTrends*>(QStringLiteral("TfmTrends"));
    QVERIFY(window_ && window_->isVisible());
    QCOMPARE(window_->windowTitle(), Utf8(trendtexts::kWindowCaption));
    // The live monitor's own button opens the same window.
    auto* live = rig_.main->findChild<QToolButton*>(QStringLiteral("LiveTrendsButton"));
    QVERIFY(live != nullptr);
    QTest::mouseClick(live, Qt::LeftButton);
    QCOMPARE(rig_.main->findChildren<TfmTrends*>().size(), 1);
  }

  void twoSeriesOnAnAxisPerUnit() {
    // Waits for the tree to fill; the first unit picked gets the left axis and the second the
    // right.
    QVERIFY(QTest::qWaitFor([&] { return Leaf(3, QStringLiteral("U_A (V)")) != nullptr; }, 5000));
    QTreeWidget* tree = Child<QTreeWidget>("TrendTree");
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(Leaf(1, QStringLiteral("I_A (A)"))->parent()->text(0), Utf8(trendtexts::kGroupPhases));
    Leaf(1, QStringLiteral("I_A (A)"))->setCheckState(0, Qt::Checked);
    Leaf(2, QStringLiteral("U_A (V)"))->setCheckState(0, Qt::Checked);
    QCOMPARE(window_->ShownCount(), 2);
    QCOMPARE(window_->AxisCount(), 2);
    QCOMPARE(window_->AxisOf(QStringLiteral("A"))->alignment(), Qt::AlignLeft);
    QCOMPARE(window_->AxisOf(QStringLiteral("V"))->alignment(), Qt::AlignRight);
    // A third current shares the amperes' axis; taking it away keeps both axes.
    Leaf(3, QStringLiteral("I_A (A)"))->setCheckState(0, Qt::Checked);
    QCOMPARE(window_->AxisCount(), 2);
    Leaf(3, QStringLiteral("I_A (A)"))->setCheckState(0, Qt::Unchecked);
    QCOMPARE(window_->ShownCount(), 2);
    QCOMPARE(window_->AxisCount(), 2);

    // Six drawn cycles give each shown series at least two points before Redraw rebuilds the chart
    // from the model.
    QVERIFY(WaitDrawn(6));
    window_->Redraw();
    const auto series = window_->Chart()->series();
    QCOMPARE(series.size(), 2);
    for (QAbstractSeries* s : series) QVERIFY(static_cast<QLineSeries*>(s)->count() >= 2);
    // Device 1 carries 2.5 A, device 2 60 V: the cursor reads both.
    const QString cursor = window_->CursorText(window_->To());
    QVERIFY2(cursor.contains(QStringLiteral("I_A (A): 2.5")), qPrintable(cursor));
    QVERIFY2(cursor.contains(QStringLiteral("U_A (V): 60")), qPrintable(cursor));
  }

  void aMarkerWithItsNote() {
    // The scripted service answers the marker's prompt with this note; the marker must lie at or
    // before the end of the view.
    const QString note = QStringLiteral("нагрузка включена");
    rig_.service.Answer(note);
    QTest::mouseClick(Child<QToolButton>("TrendMarker"), Qt::LeftButton);
    QVERIFY(!LiveTrends().Markers().empty());
    QCOMPARE(LiveTrends().Markers().back().note, note);
    QVERIFY(LiveTrends().Markers().back().time <= window_->To());
  }

  void theViewAsPictureAndItsDataAsCsv() {
    // The scripted service answers the file dialog with this path, and the saved picture must load
    // and be wider than 100 pixels.
    const QString picture = QDir(rig_.Folder()).filePath(QStringLiteral("view.png"));
    rig_.service.Answer(picture);
    QTest::mouseClick(Child<QToolButton>("TrendSavePicture"), Qt::LeftButton);
    QImage image(picture);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 100);

    // Pausing first fixes the window the CSV exports; the header and at least two rows per shown
    // series are expected.
    window_->SetPaused(true);
    const QString data = QDir(rig_.Folder()).filePath(QStringLiteral("view.csv"));
    rig_.service.Answer(data);
    QTest::mouseClick(Child<QToolButton>("TrendSaveData"), Qt::LeftButton);
    const QStringList lines = ReadLines(data);
    QVERIFY(lines.size() >= 5);
    QCOMPARE(lines[0], QStringLiteral("time,address,quantity,value"));
    QVERIFY(lines.filter(QStringLiteral(",1,I_A (A),2.5")).size() >= 2);
    QVERIFY(lines.filter(QStringLiteral(",2,U_A (V),60")).size() >= 2);
    window_->SetPaused(false);
  }

  void theRecordingWritesEveryRead() {
    const QString folder = QDir(rig_.Folder()).filePath(QStringLiteral("records"));
    // The records go to a subfolder of the rig's folder; the click must check the button and start
    // the recorder, and after six cycles the first CSV appears there.
    TLiveTrends::SetRecordFolder(folder);
    auto* record = Child<QToolButton>("TrendRecord");
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(LiveTrends().Recorder().Recording());
    QVERIFY(record->isChecked());
    QVERIFY(WaitDrawn(6));
    QVERIFY(QTest::qWaitFor([&] { return !QDir(folder).entryList({QStringLiteral("*.csv")}).isEmpty(); }, 5000));
    const QString file = QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.csv")}).value(0));
    // A device that stops answering gives rows with the reason.
    rig_.Sim().injectFault(3, "silence always");
    // A failed read of address 3: any time, the address, a non-empty failure text and then an
    // empty first value.
    const QRegularExpression failed(QStringLiteral("^[^,]+,3,[^,]+,,"));
    QVERIFY(QTest::qWaitFor([&] { return !ReadLines(file).filter(failed).isEmpty(); }, 30000));
    rig_.Sim().clearFaults(3);
    QVERIFY(WaitDrawn(3));
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(!LiveTrends().Recorder().Recording());
    const QStringList lines = ReadLines(file);
    // The header starts with the fixed columns and the two shown quantities; each address must
    // have a normal row with an empty failure and values to three decimals.
    QVERIFY(lines[0].startsWith(QStringLiteral("time,address,failure,I_A (A),U_A (V),")));
    for (const char* address : {",1,,2.500,", ",2,,2.000,", ",3,,1.000,"})
      QVERIFY2(!lines.filter(QLatin1String(address)).isEmpty(), address);
    // The third field of the first failed row is the failure text, which must be longer than three
    // characters.
    const QString failure = lines.filter(failed).value(0).section(QLatin1Char(','), 2, 2);
    QVERIFY2(failure.size() > 3, qPrintable(failure));
  }

  void theWheelZoomsAndPauses() {
    // At a 300 s period one wheel step up, 120 units, must pause the view, narrow it to 240 s and
    // check the pause button; pause and period are put back after.
    window_->SetPeriod(300);
    QWidget* viewport = Child<QAbstractScrollArea>("TrendChart")->viewport();
    QVERIFY(viewport != nullptr);
    const QPoint centre = viewport->rect().center();
    QWheelEvent wheel(centre, viewport->mapToGlobal(centre), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QVERIFY(window_->Paused());
    QCOMPARE(window_->To() - window_->From(), 240 * 1000);
    QVERIFY(Child<QToolButton>("TrendPause")->isChecked());
    window_->SetPaused(false);
    window_->SetPeriod(60);
  }

  void aFolderThatCannotBeWrittenStopsTheRecordingNotTheReading() {
    // A plain file stands where a folder on the records path would have to be, so the folder
    // cannot be made; the recording must end within 10 s, uncheck the button and show its failure,
    // which begins with the stop text, through the message service, while the cycle keeps running
    // and drawing.
    QFile blocker(QDir(rig_.Folder()).filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TLiveTrends::SetRecordFolder(blocker.fileName() + QStringLiteral("/records"));
    rig_.service.Clear();
    auto* record = Child<QToolButton>("TrendRecord");
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([] { return !LiveTrends().Recorder().Recording(); }, 10000));
    QVERIFY(!record->isChecked());
    QVERIFY(LiveTrends().Recorder().Failure().startsWith(Utf8(trendtexts::kRecordStopped)));
    QVERIFY(rig_.service.MessageTexts().contains(LiveTrends().Recorder().Failure()));
    QVERIFY(cycle_->IsRunning());
    QVERIFY(WaitDrawn(6));
  }
};

QTEST_MAIN(TrendWindowTest)
#include "tst_trendwindow.moc"
