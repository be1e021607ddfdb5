// The fault curve window offscreen against the simulated line: the count
// limited by the buffer count, a read drawn into both charts with its scroll
// range and its marker in yellow, the stopped buffers and the recording state,
// resuming, a read stopped half way, a device another controller reads, the
// CSV and PNG exports, and the window closed while it reads.
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "childcontrol.h"
#include "io4710.h"
#include "journals/curvetexts.h"
#include "journals/fmmcurve.h"
#include "sim_line.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

constexpr int kPort = 17;
constexpr int kCurveDevice = 7, kBusyDevice = 8, kNoBuffersDevice = 10;
// Two buffers (1092 blocks each), recording stopped, buffers 0 and 1 stopped,
// 40 records after each fault.
constexpr char kSeed[] =
    "[transducer]\naddress = 7\nvariant = 0x17\nversion = 23\ninput = 5\nload = 0.5\ncurve = 1\n"
    "curve_buffers = 2\ncurve_after_fault = 40\nsensor_state = 00 80 01 03 00\n"
    "[transducer]\naddress = 8\nvariant = 0x17\nversion = 23\ncurve = 1\nsensor_state = 00 40 00 00 00\n"
    "[transducer]\naddress = 10\nvariant = 0x17\nversion = 23\ncurve = 1\ncurve_buffers = 0\n";

using morvell::testing::Child;

QList<QAbstractSeries*> SeriesOf(QWidget* w, const char* chart) {
  return Child<QChartView>(w, chart)->chart()->series();
}

QValueAxis* XAxis(QWidget* w, const char* chart) {
  return qobject_cast<QValueAxis*>(Child<QChartView>(w, chart)->chart()->axes(Qt::Horizontal).first());
}

}  // namespace

class CurveWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  TScriptedMessageService service_;
  std::unique_ptr<SimLine> sim_;
  int32_t channel_ = IO4710_NO_CHANNEL;

  void Click(TfmCurve& w, const char* name) { QTest::mouseClick(Child<QPushButton>(&w, name), Qt::LeftButton); }
  void Open(TfmCurve& w, int address) {
    w.Prepare(channel_, address);
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 20000);
  }

 private slots:
  void initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    sim_ = std::make_unique<SimLine>(kSeed, morvell::sim::testing::SimLineOptions{.comPort = kPort});
    channel_ = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
  }
  void cleanupTestCase() {
    comCloseDevice(channel_);
    sim_.reset();
  }
  void init() { service_.Clear(); }

  void readDrawsBothChartsWithTheScrollRange() {
    TMessageServiceScope scope(service_);
    settings::RecordCrash.Write(500);
    TfmCurve w;
    Open(w, kCurveDevice);
    // "Min" on opening: the capacity of two buffers is the maximum, the count 80.
    auto* count = Child<QSpinBox>(&w, "GetRecordCount");
    QCOMPARE(count->maximum(), 21840);
    QCOMPARE(count->value(), 80);
    Click(w, "ButtonMax");
    QTRY_COMPARE(count->value(), 21840);
    count->setValue(10);  // below the least: 80
    QCOMPARE(count->value(), 80);
    QCOMPARE(settings::RecordCrash.Read(), 80);

    count->setValue(215);  // ten whole blocks
    Click(w, "ButtonGet");
    QCOMPARE(Child<QPushButton>(&w, "ButtonGet")->text(), Utf8(curvetexts::kStop));
    QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 30000);
    QCOMPARE(Child<QPushButton>(&w, "ButtonGet")->text(), Utf8(curvetexts::kGet));
    QCOMPARE(w.Data().Count(), 200);
    QCOMPARE(Child<QLabel>(&w, "LabelGetData")->text(), Utf8(curvetexts::kOk));
    for (const char* chart : {"ChartCurrent", "ChartVoltage"}) {
      const auto series = SeriesOf(&w, chart);
      QCOMPARE(series.size(), 3);
      for (auto* s : series) QCOMPARE(static_cast<QLineSeries*>(s)->count(), 200);
      QCOMPARE(XAxis(&w, chart)->min(), 0.0);
      QCOMPARE(XAxis(&w, chart)->max(), 80.0);
    }
    auto* scroll = Child<QScrollBar>(&w, "CurveScroll");
    QVERIFY(scroll->isEnabled());
    QCOMPARE(scroll->maximum(), 120);
    QCOMPARE(scroll->pageStep(), 80);
    scroll->setValue(50);
    QCOMPARE(Child<QLabel>(&w, "LabelGetData")->text(), QStringLiteral("50:130"));
    QCOMPARE(XAxis(&w, "ChartVoltage")->min(), 50.0);
    QCOMPARE(XAxis(&w, "ChartCurrent")->max(), 130.0);

    // The fault 40 samples before the end: that point and three more of phase A in yellow.
    auto* phaseA = static_cast<QLineSeries*>(SeriesOf(&w, "ChartVoltage").first());
    for (int i = 158; i < 166; ++i) {
      const bool marked = i >= 160 && i < 164;
      const auto look = phaseA->pointConfiguration(i);
      QCOMPARE(look.value(QXYSeries::PointConfiguration::Color).value<QColor>() == QColor(Qt::yellow), marked);
    }
    // Buffers 0 and 1 stopped: images 7 and 6; recording stopped.
    for (int image = 0; image < 8; ++image)
      QCOMPARE(Child<QLabel>(&w, QStringLiteral("CurveBuffer%1").arg(image).toLatin1().constData())->property("stopped").toBool(),
               image >= 6);
    QCOMPARE(Child<QLabel>(&w, "LabelStopWriteCurve")->text(), Utf8(curvetexts::kRecordingStopped));
    scroll->setValue(120);  // the fault in view for the manual's picture
    QVERIFY(w.grab().save(QStringLiteral(MORVELL_TEST_ARTEFACTS "/curve-window.png")));

    // Exports: the samples as CSV, the charts as a picture.
    service_.Answer(dir_.filePath(QStringLiteral("curve.csv")));
    Click(w, "ButtonSaveCsv");
    QFile csv(dir_.filePath(QStringLiteral("curve.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll().count('\n'), 201);
    service_.Answer(dir_.filePath(QStringLiteral("curve.png")));
    Click(w, "ButtonSavePng");
    QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("curve.png"))));

    // The report: "Curve.txt" in the current folder, a line per sample.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    QTest::mouseClick(Child<QLabel>(&w, "LMDLabel3"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 20000);
    QDir::setCurrent(before);
    QFile report(dir_.filePath(QStringLiteral("Curve.txt")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = report.readAll().split('\n');
    QCOMPARE(lines.size(), 201);
    QCOMPARE(lines[0].count('\t'), 5);

    // Resuming: the device then records again.
    Click(w, "ButtonDoneWriteCurve");
    QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 20000);
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(curvetexts::kResumed)});
    QCOMPARE(Child<QLabel>(&w, "LabelStopWriteCurve")->text(), Utf8(curvetexts::kRecording));

    // A read that fails takes the samples before it along with the charts,
    // the yellow marker points included: the report has nothing stale to write.
    service_.Clear();
    sim_->injectFault(kCurveDevice, "silence always cmd=35");
    Click(w, "ButtonGet");
    QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 30000);
    sim_->clearFaults(kCurveDevice);
    QCOMPARE(w.Data().Count(), 0);
    QCOMPARE(phaseA->count(), 0);
    QVERIFY(phaseA->pointConfiguration(160).isEmpty());
    w.close();
    QCOMPARE(w.Data().Count(), 0);
  }

  void aStoppedReadLeavesTheScrollBarDisabled() {
    TMessageServiceScope scope(service_);
    TfmCurve w;
    Open(w, kCurveDevice);
    Click(w, "ButtonMax");
    QTRY_COMPARE(Child<QSpinBox>(&w, "GetRecordCount")->value(), 21840);
    Click(w, "ButtonGet");
    auto* status = Child<QLabel>(&w, "LabelGetData");
    QTRY_VERIFY_WITH_TIMEOUT(status->text().toInt() > 0, 20000);  // blocks are coming
    Click(w, "ButtonGet");
    QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 20000);
    QCOMPARE(status->text(), Utf8(curvetexts::kError));
    QVERIFY(!Child<QScrollBar>(&w, "CurveScroll")->isEnabled());
    QCOMPARE(w.Data().Count(), 0);
    QCOMPARE(service_.MessageTexts(), QStringList{});
  }

  void closingWhileReadingStopsTheWorker() {
    TMessageServiceScope scope(service_);
    auto w = std::make_unique<TfmCurve>();
    Open(*w, kCurveDevice);
    Click(*w, "ButtonMax");
    QTRY_COMPARE(Child<QSpinBox>(w.get(), "GetRecordCount")->value(), 21840);
    Click(*w, "ButtonGet");
    QTRY_VERIFY_WITH_TIMEOUT(Child<QLabel>(w.get(), "LabelGetData")->text().toInt() > 0, 20000);
    w->close();
    QVERIFY(!w->Busy());
    w.reset();
  }

  void anotherReaderForbidsTheRead() {
    TMessageServiceScope scope(service_);
    TfmCurve w;
    Open(w, kBusyDevice);
    Click(w, "ButtonGet");
    QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 20000);
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(curvetexts::kBusy)});
    QVERIFY(!Child<QScrollBar>(&w, "CurveScroll")->isEnabled());
  }

  // No buffers reported: the count may go up to the whole store, but "Max" leaves it at the least.
  void maxWithNoBuffersKeepsTheLeastCount() {
    TMessageServiceScope scope(service_);
    TfmCurve w;
    Open(w, kNoBuffersDevice);
    auto* count = Child<QSpinBox>(&w, "GetRecordCount");
    count->setValue(500);
    Click(w, "ButtonMax");
    QTRY_VERIFY_WITH_TIMEOUT(!w.Busy(), 20000);
    QCOMPARE(count->maximum(), 43680);
    QCOMPARE(count->value(), 80);
    QCOMPARE(service_.MessageTexts(), QStringList{});
  }

  void aSilentDeviceFailsTheBufferCount() {
    TMessageServiceScope scope(service_);
    TfmCurve w;
    Open(w, 9);
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(curvetexts::kBufferCountFailed)});
  }
};

QTEST_MAIN(CurveWindowTest)
#include "tst_curve.moc"
