/*
 * Draws a device's current and voltage curves: three phase series per chart, read on a TWorker and
 * shown through a window that slides along the samples. Prepare points the reader at the device
 * and resets the charts, then asks the device for its buffer count to bound the record count.
 * GetClick reads the buffer count and the samples on the worker. Its finish handler keeps the data
 * in data_, draws it, and updates the buffer and recording lamps. The report, CSV and PNG outputs
 * all take data_ or the charts as they stand. The worker is stopped and joined in done and in the
 * destructor.
 */
#include "journals/fmmcurve.h"

#include "core/commandtable.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/devicechoice.h"
#include "journals/curvetexts.h"
#include "ui/placement.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

namespace morvell {
namespace {

// The order matches phases A, B and C in MakeChart and in Draw's value rows.
const QColor kPhaseColours[3] = {Qt::red, Qt::blue, Qt::green};
const QColor kMarkerColour = Qt::yellow;
const QColor kStoppedColour = Qt::red, kRunningColour = Qt::lightGray, kRecordingColour = Qt::green;

QPushButton* Button(const char* name, const QString& caption, const QString& hint, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(hint);
  // Auto-default is off, so Enter in a spin box does not click one of these buttons.
  b->setAutoDefault(false);
  return b;
}

void Paint(QLabel* lamp, const QColor& colour) {
  // Each lamp is a 14×14 pixmap filled with a single colour.
  QPixmap p(14, 14);
  p.fill(colour);
  lamp->setPixmap(p);
}

}  // namespace

TfmCurve::TfmCurve(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmCurve"));
  setWindowTitle(Utf8(curvetexts::kCaption));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  getButton_ = Button("ButtonGet", Utf8(curvetexts::kGet), Utf8(curvetexts::kGetHint), this);
  count_ = new QSpinBox(this);
  count_->setObjectName(QStringLiteral("GetRecordCount"));
  count_->setToolTip(Utf8(curvetexts::kRecordCountHint));
  count_->setRange(kCurveMinRecords, kCurveMaxRecords);
  auto* minButton = Button("ButtonMin", Utf8(curvetexts::kMin), Utf8(curvetexts::kMinHint), this);
  auto* maxButton = Button("ButtonMax", Utf8(curvetexts::kMax), Utf8(curvetexts::kMaxHint), this);
  buffer_ = new QSpinBox(this);
  buffer_->setObjectName(QStringLiteral("CurveBufferNumber"));
  buffer_->setRange(0, kCurveMaxBuffer);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("LabelGetData"));
  status_->setMinimumWidth(90);
  auto* stoppedButton = Button("RxSpeedButton1", Utf8(curvetexts::kGetStopped), Utf8(curvetexts::kGetStoppedHint), this);
  resume_ = Button("ButtonDoneWriteCurve", Utf8(curvetexts::kResume), Utf8(curvetexts::kResumeHint), this);
  diode_ = new QLabel(this);
  diode_->setObjectName(QStringLiteral("DiodStopWriteCurve"));
  recording_ = new QLabel(this);
  recording_->setObjectName(QStringLiteral("LabelStopWriteCurve"));
  report_ = new QLabel(Utf8(curvetexts::kReport), this);
  report_->setObjectName(QStringLiteral("LMDLabel3"));
  report_->setCursor(Qt::PointingHandCursor);
  // The label acts as a button: eventFilter turns its mouse release into ReportClick.
  report_->installEventFilter(this);
  auto* csv = Button("ButtonSaveCsv", Utf8(curvetexts::kSaveCsv), Utf8(curvetexts::kSaveCsvTitle), this);
  auto* png = Button("ButtonSavePng", Utf8(curvetexts::kSavePng), Utf8(curvetexts::kSavePngTitle), this);
  for (QWidget* w : std::initializer_list<QWidget*>{getButton_, count_, minButton, maxButton, buffer_, status_})
    top->addWidget(w);
  top->addStretch();
  layout->addLayout(top);

  auto* state = new QHBoxLayout;
  auto* group = new QGroupBox(Utf8(curvetexts::kBufferGroup), this);
  group->setObjectName(QStringLiteral("GroupBoxBuffers"));
  auto* lamps = new QHBoxLayout(group);
  for (int i = 0; i < 8; ++i) {
    buffers_[i] = new QLabel(group);
    buffers_[i]->setObjectName(QStringLiteral("CurveBuffer%1").arg(i));
    // Lamp i shows buffer 7 - i. For example, bit 0 of the stopped mask lights buffers_[7], whose
    // tooltip is "0".
    buffers_[i]->setToolTip(QString::number(7 - i));  // image 7 - k shows buffer k
    lamps->addWidget(buffers_[i]);
  }
  state->addWidget(group);
  for (QWidget* w : std::initializer_list<QWidget*>{stoppedButton, resume_, diode_, recording_, report_, csv, png})
    state->addWidget(w);
  state->addStretch();
  layout->addLayout(state);

  charts_ = new QWidget(this);
  charts_->setObjectName(QStringLiteral("Charts"));
  auto* chartsLayout = new QVBoxLayout(charts_);
  chartsLayout->setContentsMargins(0, 0, 0, 0);
  current_ = MakeChart(Utf8(curvetexts::kCurrentChart), "ChartCurrent");
  voltage_ = MakeChart(Utf8(curvetexts::kVoltageChart), "ChartVoltage");
  // Both charts must already be built, because ChartButtons compares the chart's address with
  // current_ to choose zoom_ slots 0–1 or 2–3.
  for (auto* chart : {&current_, &voltage_}) {
    auto* row = new QHBoxLayout;
    row->addWidget(chart->view, 1);
    const bool first = chart == &current_;
    row->addWidget(ChartButtons(*chart, first ? "ZoomPlus" : "ZoomPlus2", first ? "ZoomMinus" : "ZoomMinus2",
                                first ? "View3D" : "View3D2"));
    chartsLayout->addLayout(row, 1);
  }
  layout->addWidget(charts_, 1);

  scroll_ = new QScrollBar(Qt::Horizontal, this);
  scroll_->setObjectName(QStringLiteral("CurveScroll"));
  scroll_->setRange(0, 0);
  scroll_->setPageStep(kCurveWindow);
  scroll_->setSingleStep(1);
  scroll_->setEnabled(false);
  layout->addWidget(scroll_);
  resize(900, 640);

  connect(getButton_, &QPushButton::clicked, this, &TfmCurve::GetClick);
  connect(minButton, &QPushButton::clicked, this, &TfmCurve::MinClick);
  connect(maxButton, &QPushButton::clicked, this, &TfmCurve::MaxClick);
  connect(stoppedButton, &QPushButton::clicked, this, &TfmCurve::StoppedBuffersClick);
  connect(resume_, &QPushButton::clicked, this, &TfmCurve::ResumeClick);
  connect(csv, &QPushButton::clicked, this, &TfmCurve::CsvClick);
  connect(png, &QPushButton::clicked, this, &TfmCurve::PngClick);
  connect(scroll_, &QScrollBar::valueChanged, this, &TfmCurve::ShowWindowOf);
  // Every change of the record count is written to the setting at once, including the changes that
  // Prepare and the capacity callbacks make.
  connect(count_, &QSpinBox::valueChanged, this, [](int v) { settings::RecordCrash.Write(v); });
  // Before any read, every buffer lamp shows as running and recording shows as on.
  ShowStoppedBuffers(0);
  ShowRecordingState({0, 0});
  KeepPlaced(this, TPlacement::MainOrigin);
}

// Waits for the worker's job to end before the reader and the widgets it posts to are destroyed.
TfmCurve::~TfmCurve() { worker_.StopAndJoin(); }

TfmCurve::TChart TfmCurve::MakeChart(const QString& title, const char* name) {
  TChart c;
  c.chart = new QChart;
  c.chart->setTitle(title);
  c.x = new QValueAxis(c.chart);
  c.y = new QValueAxis(c.chart);
  // The x axis counts sample indexes, so its labels are whole numbers.
  c.x->setLabelFormat(QStringLiteral("%d"));
  c.chart->addAxis(c.x, Qt::AlignBottom);
  c.chart->addAxis(c.y, Qt::AlignLeft);
  const char* names[3] = {curvetexts::kPhaseA, curvetexts::kPhaseB, curvetexts::kPhaseC};
  for (int k = 0; k < 3; ++k) {
    c.series[k] = new QLineSeries(c.chart);
    c.series[k]->setName(Utf8(names[k]));
    c.series[k]->setColor(kPhaseColours[k]);
    c.chart->addSeries(c.series[k]);
    c.series[k]->attachAxis(c.x);
    c.series[k]->attachAxis(c.y);
  }
  c.view = new QChartView(c.chart, this);
  c.view->setObjectName(QLatin1String(name));
  c.view->setMinimumHeight(200);
  return c;
}

QWidget* TfmCurve::ChartButtons(TChart& chart, const char* plus, const char* minus, const char* view3d) {
  auto* box = new QWidget(this);
  auto* v = new QVBoxLayout(box);
  auto* in = Button(plus, Utf8(curvetexts::kZoomIn), Utf8(curvetexts::kZoomIn), box);
  auto* out = Button(minus, Utf8(curvetexts::kZoomOut), Utf8(curvetexts::kZoomOut), box);
  auto* look = Button(view3d, Utf8(curvetexts::kView3D), Utf8(curvetexts::kView3D), box);
  look->setCheckable(true);
  QChart* c = chart.chart;
  // Each click zooms by 1%, in or out.
  connect(in, &QPushButton::clicked, this, [c] { c->zoom(1.01); });
  connect(out, &QPushButton::clicked, this, [c] { c->zoom(0.99); });
  // The chart component has no three-dimensional view: the nearest look, a
  // raised (shadowed) chart.
  connect(look, &QPushButton::toggled, this, [c](bool on) { c->setDropShadowEnabled(on); });
  const int at = &chart == &current_ ? 0 : 2;
  zoom_[at] = in;
  zoom_[at + 1] = out;
  v->addWidget(in);
  v->addWidget(out);
  v->addWidget(look);
  v->addStretch();
  return box;
}

void TfmCurve::ClearCharts() {
  for (auto* c : {&current_, &voltage_}) {
    for (auto* s : c->series) {
      // Clears the marker looks from earlier samples. Otherwise they would attach to the same
      // indexes of the next curve.
      s->clearPointsConfiguration();  // the marker looks of the samples drawn before
      s->clear();
    }
    c->chart->zoomReset();
    // The x axis is reset to the first window, and y to 0..1 until Draw sets the real range.
    c->x->setRange(0, kCurveWindow);
    c->y->setRange(0, 1);
  }
}

void TfmCurve::Prepare(int32_t channel, int address) {
  reader_.SetDevice(channel, address);
  // Earlier samples are dropped, so the report and the CSV cannot take another device's data.
  data_ = {};
  ClearCharts();
  scroll_->setRange(0, 0);
  scroll_->setEnabled(false);
  status_->clear();
  buffer_->setValue(0);
  // The maximum is restored before the stored count is clamped and set. MinClick then narrows it
  // to the device's capacity once the buffer count arrives.
  count_->setMaximum(kCurveMaxRecords);
  count_->setValue(ClampRecordCount(settings::RecordCrash.Read()));
  // This starts a worker job, which is why OpenForDevice refuses to run while a job is already
  // running.
  MinClick();
}

bool TfmCurve::OpenForDevice(int32_t channel, int address, const std::optional<TSensorType>&) {
  if (worker_.Running()) return false;
  Prepare(channel, address);
  exec();
  return true;
}

void TfmCurve::done(int result) {
  // The worker ends before its window does; the samples go with it.
  worker_.StopAndJoin();
  reading_ = false;
  SetReadingControls(false);
  ClearCharts();
  status_->clear();
  data_ = {};
  QDialog::done(result);
}

bool TfmCurve::eventFilter(QObject* watched, QEvent* event) {
  if (watched == report_ && event->type() == QEvent::MouseButtonRelease) {
    ReportClick();
    // Returning true consumes the release.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfmCurve::WithCapacity(std::function<void(int buffers)> then) {
  // Nothing happens while a job runs. The callback is called only on the GUI thread, and only when
  // the buffer count was read.
  if (worker_.Running()) return;
  auto buffers = std::make_shared<std::optional<int>>();
  auto outcome = std::make_shared<TEngineOutcome>();
  worker_.SetActivity({});
  worker_.Start([this, buffers, outcome](TWorkerContext&) { *outcome = reader_.ReadBufferCount(*buffers); },
                [buffers, outcome, then] {
                  ShowOutcome(*outcome);
                  // On failure the outcome is shown and the count's limits stay as they were.
                  if (outcome->ok) then(**buffers);
                });
}

void TfmCurve::MinClick() {
  WithCapacity([this](int buffers) {
    count_->setMaximum(CurveCapacity(buffers));
    count_->setValue(kCurveMinRecords);
  });
}

void TfmCurve::MaxClick() {
  WithCapacity([this](int buffers) {
    count_->setMaximum(CurveCapacity(buffers));
    // A device that reports no buffers holds no curve to fill the count with.
    count_->setValue(buffers > 0 ? CurveCapacity(buffers) : kCurveMinRecords);
  });
}

void TfmCurve::SetReadingControls(bool reading) {
  getButton_->setText(Utf8(reading ? curvetexts::kStop : curvetexts::kGet));
  // The zoom buttons of both charts stay disabled while samples are being read.
  for (auto* z : zoom_) z->setEnabled(!reading);
}

void TfmCurve::GetClick() {
  if (reading_) {
    // The stop asked for; the read ends before its next block.
    worker_.Stop();
    getButton_->setText(Utf8(curvetexts::kGet));
    getButton_->setEnabled(false);
    return;
  }
  if (worker_.Running()) return;
  reading_ = true;
  SetReadingControls(true);
  ClearCharts();
  // The samples drawn before go with the charts: a failed read leaves nothing
  // for the report or the CSV to take for this one.
  data_ = {};
  const int wanted = count_->value();
  const int buffer = ClampBufferNumber(buffer_->value());
  auto result = std::make_shared<TCurveReadResult>();
  worker_.SetActivity({});
  const bool started = worker_.Start(
      [this, wanted, buffer, result](TWorkerContext& context) {
        std::optional<int> buffers;
        result->outcome = reader_.ReadBufferCount(buffers);
        if (!result->outcome.ok) return;
        const int capacity = CurveCapacity(*buffers);
        // The count is clamped to what the device holds. For example, 500 wanted with a capacity
        // of 320 reads 320 and shows 320 in the count.
        const int records = std::min(wanted, capacity);
        if (records != wanted) context.Post([this, records] { count_->setValue(records); });
        TEngineContext steps = WorkerEngineContext(context);
        // Status texts from the reader are posted to the GUI thread, not set from the worker.
        steps.activity = [this, &context](const QString& text) { context.Post([this, text] { status_->setText(text); }); };
        *result = reader_.Read(records, buffer, steps);
      },
      [this, result] {
        reading_ = false;
        SetReadingControls(false);
        getButton_->setEnabled(true);
        // The recording state is shown even when the read failed.
        if (result->state) ShowRecordingState(*result->state);
        // On failure data_ stays empty and the scroll bar stays disabled, so the report and the
        // CSV export nothing for this read.
        if (!result->outcome.ok) {
          scroll_->setEnabled(false);
          ShowOutcome(result->outcome);
          return;
        }
        data_ = std::move(result->data);
        Draw();
        if (result->extended) ShowStoppedBuffers((*result->extended)[kExtendedStoppedBuffers]);
      });
  if (!started) {
    reading_ = false;
    // When the job could not start, the button goes back to Get, because no finish handler will
    // reset it.
    SetReadingControls(false);
  }
}

void TfmCurve::Draw() {
  const int n = data_.Count();
  // Holds the points for both charts, three phase series each, indexed as [chart][phase].
  QList<QPointF> points[2][3];
  for (auto& chart : points)
    for (auto& list : chart) list.reserve(n);
  double low[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  double high[2] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  for (int i = 0; i < n; ++i) {
    const TRealCurve& v = data_.values[i];
    const double values[2][3] = {{v.currentA, v.currentB, v.currentC}, {v.voltageA, v.voltageB, v.voltageC}};
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < 3; ++k) {
        points[c][k].append(QPointF(i, values[c][k]));
        low[c] = std::min(low[c], values[c][k]);
        high[c] = std::max(high[c], values[c][k]);
      }
  }
  TChart* charts[2] = {&current_, &voltage_};
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < 3; ++k) charts[c]->series[k]->replace(points[c][k]);
    // The y range is set only when there are samples. When every sample is equal, the range is
    // low..low+1, so the axis does not collapse.
    if (n) charts[c]->y->setRange(low[c], high[c] > low[c] ? high[c] : low[c] + 1);
    // A marker sample and the three after it, in phase A.
    for (int m : data_.markers)
      for (int i = m; i < std::min(m + kCurveMarkerPoints, n); ++i) {
        QHash<QXYSeries::PointConfiguration, QVariant> look;
        look[QXYSeries::PointConfiguration::Color] = kMarkerColour;
        look[QXYSeries::PointConfiguration::Visibility] = true;
        look[QXYSeries::PointConfiguration::Size] = 6.0;
        charts[c]->series[0]->setPointConfiguration(i, look);
      }
  }
  // Signals are blocked so that setValue does not call ShowWindowOf and overwrite the read's
  // status text.
  scroll_->blockSignals(true);
  // The scroll maximum is n minus the window, and 0 when there are fewer samples than one window.
  scroll_->setRange(0, std::max(n - kCurveWindow, 0));
  scroll_->setValue(0);
  scroll_->blockSignals(false);
  scroll_->setEnabled(true);
  // Samples 0 to 80; the status keeps the read's "OK" until the scroll bar moves.
  for (auto* c : {&current_, &voltage_}) c->x->setRange(0, kCurveWindow);
}

void TfmCurve::ShowWindowOf(int first) {
  // Both charts show the same window of kCurveWindow samples, starting at the scroll position.
  for (auto* c : {&current_, &voltage_}) c->x->setRange(first, first + kCurveWindow);
  status_->setText(QString::number(first) + QStringLiteral(":") + QString::number(first + kCurveWindow));
}

void TfmCurve::ShowStoppedBuffers(uint8_t mask) {
  for (int k = 0; k < 8; ++k) {
    // Bit k of the mask lights the lamp at index 7 - k. The "stopped" property records the same
    // state for each lamp.
    QLabel* lamp = buffers_[7 - k];
    const bool stopped = (mask >> k) & 1;
    Paint(lamp, stopped ? kStoppedColour : kRunningColour);
    lamp->setProperty("stopped", stopped);
  }
}

void TfmCurve::ShowRecordingState(const std::array<uint8_t, 2>& state) {
  // Only the second state byte is tested here.
  const bool stopped = state[1] & kStateRecordingStopped;
  recording_->setText(Utf8(stopped ? curvetexts::kRecordingStopped : curvetexts::kRecording));
  recording_->setToolTip(Utf8(stopped ? curvetexts::kRecordingStoppedHint : curvetexts::kRecordingHint));
  diode_->setToolTip(recording_->toolTip());
  Paint(diode_, stopped ? kStoppedColour : kRecordingColour);
}

void TfmCurve::StoppedBuffersClick() {
  if (worker_.Running()) return;
  auto extended = std::make_shared<std::optional<std::array<uint8_t, 3>>>();
  auto outcome = std::make_shared<TEngineOutcome>();
  worker_.SetActivity({});
  worker_.Start([this, extended, outcome](TWorkerContext&) { *outcome = reader_.ReadStoppedBuffers(*extended); },
                [this, extended, outcome] {
                  // The lamps are updated whenever the extended bytes arrived, even when the
                  // outcome is reported as failed.
                  if (*extended) ShowStoppedBuffers((**extended)[kExtendedStoppedBuffers]);
                  ShowOutcome(*outcome);
                });
}

void TfmCurve::ResumeClick() {
  // The button's enabled state is checked here too, so a call that bypasses the button is refused
  // while it is disabled.
  if (worker_.Running() || !resume_->isEnabled()) return;
  auto result = std::make_shared<TCurveResumeResult>();
  worker_.SetActivity(Utf8(curvetexts::kResuming));
  worker_.Start(
      [this, result](TWorkerContext& context) {
        *result = reader_.Resume(WorkerEngineContext(context));
      },
      [this, result] {
        if (result->extended) ShowStoppedBuffers((*result->extended)[kExtendedStoppedBuffers]);
        ShowOutcome(result->outcome);
        if (result->state) ShowRecordingState(*result->state);
      });
}

void TfmCurve::ReportClick() {
  if (worker_.Running()) return;
  // The samples are copied, so the worker never reads data_ while the GUI thread replaces it.
  auto values = std::make_shared<std::vector<TRealCurve>>(data_.values);
  auto written = std::make_shared<bool>(false);
  const QString path = Utf8(curvetexts::kReportFile);
  worker_.SetActivity(Utf8(curvetexts::kReporting));
  worker_.Start(
      [values, written, path](TWorkerContext& context) {
        // The job sleeps 1000 ms through the worker context before the report is written.
        context.Sleep(1000);
        *written = WriteCurveReport(path, *values);
      },
      [written, path] {
        // An error message appears only when the report was not written.
        if (!*written) Messages().ShowError(Utf8(curvetexts::kFileNotWritten) + path);
      });
}

void TfmCurve::CsvClick() {
  const QString path =
      Messages().AskSaveFileName(Utf8(curvetexts::kSaveCsvTitle), Utf8(curvetexts::kCsvFilter), QStringLiteral("csv"));
  if (path.isEmpty()) return;
  // The CSV is written on the GUI thread from data_ as it stands, so it can be empty after a
  // failed read.
  if (!WriteCurveCsv(path, data_.values)) Messages().ShowError(Utf8(curvetexts::kFileNotWritten) + path);
}

void TfmCurve::PngClick() {
  const QString path =
      Messages().AskSaveFileName(Utf8(curvetexts::kSavePngTitle), Utf8(curvetexts::kPngFilter), QStringLiteral("png"));
  if (path.isEmpty()) return;
  // Grabs only the chart area, without the buttons, as a PNG.
  if (!charts_->grab().save(path, "PNG")) Messages().ShowError(Utf8(curvetexts::kFileNotWritten) + path);
}

void RegisterCurveWindow(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmCurve"), [](QWidget* main) { return new TfmCurve(main); });
  registry.RegisterCommand(CommandName(TCommand::CurveView), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmCurve>(QStringLiteral("TfmCurve"));
    // The window opens only when it is registered, a channel was chosen, and OpenForDevice did not
    // refuse because a job was still running.
    return window && r.channel != -1 && window->OpenForDevice(r.channel, r.address, r.identity);
  }, TCommandOpening{.ask = [](TOpenRequest& r) { return AskCurveDevice(r, false); }});
}

}  // namespace morvell
