/*
 * Draws the trend series that TLiveTrends holds. A 250 ms timer adds newly appeared series to the
 * tree and redraws when the trends' revision has moved, the view is not paused, and the last draw
 * is older than RedrawEveryMs. Ticking a leaf goes through OnItemChanged to SetShown, which adds a
 * line series and a value axis for its unit, then schedules one deferred Redraw. Redraw fixes
 * from_/to_, fetches the thinned points, sets the axes under the drawing_ guard, fills the series,
 * then places markers and the scroll bar. The wheel, the rubber band and the scroll bar all pause
 * the view through ShowRange or OnScroll.
 */
#include "live/trendwindow.h"

#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "live/trendbuttons.h"
#include "live/trendtexts.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSaveFile>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvell {

namespace {

// The settings entry holding every series' colour, in the text form that ReadColours parses and
// WriteColours produces.
constexpr settings::TTextKey kColoursKey{"TrendColours", ""};
// The timer tick, which is also the shortest interval RedrawEveryMs returns.
constexpr int kRedrawMs = 250;
// The cap on RedrawEveryMs, so even a day-long span redraws at least every two seconds while reads
// arrive.
constexpr int kLongestRedrawMs = 2000;
// The narrowest time range that ShowRange and the wheel zoom allow.
constexpr int64_t kMinSpanMs = 1000;
// 24 hours, the same as the longest entry in kPeriods.
constexpr int64_t kMaxSpanMs = 24 * 3600 * 1000;
// Passed to ValueAt as its age limit for the cursor readout; when no value comes back, a dash is
// shown.
constexpr int64_t kCursorMaxAgeMs = 60 * 1000;
// Item data role holding the series index, set only on leaves; device and group nodes lack it,
// which is how OnItemChanged tells them apart.
constexpr int kSeriesRole = Qt::UserRole + 1;

// Any group that is not listed, including Other, falls through to the Other caption.
const char* GroupCaption(TColumnGroup group) {
  switch (group) {
    case TColumnGroup::Phases: return trendtexts::kGroupPhases;
    case TColumnGroup::Integrated: return trendtexts::kGroupIntegrated;
    case TColumnGroup::Energy: return trendtexts::kGroupEnergy;
    case TColumnGroup::Status: return trendtexts::kGroupStatus;
    case TColumnGroup::Fixed: return trendtexts::kGroupFixed;
    case TColumnGroup::Network: return trendtexts::kGroupNetwork;
    case TColumnGroup::LineVoltages: return trendtexts::kGroupLineVoltages;
    case TColumnGroup::Other: break;
  }
  return trendtexts::kGroupOther;
}

// The stored colours: "key=#rrggbb" separated by ";".
QHash<QString, QString> ReadColours() {
  // Keys are SeriesKey strings (address:column), so a pair looks like 17:U=#aabbcc.
  QHash<QString, QString> colours;
  for (const QString& pair : kColoursKey.Read().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // lastIndexOf splits at the last '=', so a key that contains '=' still parses; equal > 0 drops
    // pairs that have no '=' or an empty key.
    const int equal = pair.lastIndexOf(QLatin1Char('='));
    if (equal > 0) colours.insert(pair.left(equal), pair.mid(equal + 1));
  }
  return colours;
}

void WriteColours(const QHash<QString, QString>& colours) {
  QStringList pairs;
  for (auto it = colours.begin(); it != colours.end(); ++it) pairs << it.key() + QLatin1Char('=') + it.value();
  // Sorting makes the stored text independent of the hash order, so the same colours always write
  // the same string.
  pairs.sort();
  kColoursKey.Write(pairs.join(QLatin1Char(';')));
}

// Turns milliseconds since the epoch into local ISO text, for the cursor readout and the CSV rows.
QString TimeText(int64_t time) {
  return QString::fromStdString(IsoLocalTime(std::chrono::system_clock::time_point(std::chrono::milliseconds(time))));
}

}  // namespace

// Qt::Window makes this a top-level window even though it has a parent.
TfmTrends::TfmTrends(TLiveTrends& trends, QWidget* parent) : QWidget(parent, Qt::Window), trends_(trends) {
  setObjectName(QStringLiteral("TfmTrends"));
  setWindowTitle(Utf8(trendtexts::kWindowCaption));
  resize(1000, 600);
  BuildControls();
  timer_ = new QTimer(this);
  timer_->setInterval(kRedrawMs);
  // Does nothing while the window is hidden. New series reach the tree whenever the count grows,
  // even when paused, but a redraw also needs new data and the throttle interval to have passed.
  connect(timer_, &QTimer::timeout, this, [this] {
    if (!isVisible()) return;
    if (trends_.Model().SeriesCount() != treeSeries_) FillTree();
    if (!paused_ && trends_.Revision() != drawnRevision_ &&
        (!drawnAt_.isValid() || drawnAt_.elapsed() >= RedrawEveryMs()))
      Redraw();
  });
  // Markers are repositioned without refetching any points.
  connect(&trends_, &TLiveTrends::MarkersChanged, this, &TfmTrends::PlaceMarkers);
}

TfmTrends::~TfmTrends() {
  // Saves the colours assigned since the last deferred write in SetShown.
  if (coloursChanged_) WriteColours(colours_);
}

void TfmTrends::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  // Creates a tool button with its object name, caption and tooltip, and appends it to the top
  // bar.
  auto button = [&](const char* name, const char* caption, const char* hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(Utf8(caption));
    b->setToolTip(Utf8(hint));
    bar->addWidget(b);
    return b;
  };
  bar->addWidget(new QLabel(Utf8(trendtexts::kPeriod), this));
  period_ = new QComboBox(this);
  period_->setObjectName(QStringLiteral("TrendPeriod"));
  for (const auto& p : trendtexts::kPeriods) period_->addItem(Utf8(p.caption), p.seconds);
  bar->addWidget(period_);
  // activated fires only on a user's choice, so SetPeriod's own setCurrentIndex does not loop back
  // here.
  connect(period_, &QComboBox::activated, this, [this](int i) { SetPeriod(period_->itemData(i).toInt()); });
  pause_ = button("TrendPause", trendtexts::kPause, trendtexts::kPauseHint);
  pause_->setCheckable(true);
  connect(pause_, &QToolButton::toggled, this, &TfmTrends::SetPaused);
  connect(button("TrendMarker", trendtexts::kMarker, trendtexts::kMarkerHint), &QToolButton::clicked, this,
          &TfmTrends::AskMarker);
  connect(button("TrendSavePicture", trendtexts::kSavePicture, trendtexts::kSavePictureHint), &QToolButton::clicked,
          this, &TfmTrends::AskSavePicture);
  connect(button("TrendSaveData", trendtexts::kSaveData, trendtexts::kSaveDataHint), &QToolButton::clicked, this,
          &TfmTrends::AskSaveData);
  bar->addStretch();
  QToolButton* record = MakeRecordButton(this);
  record->setObjectName(QStringLiteral("TrendRecord"));
  bar->addWidget(record);
  connect(button("TrendFolder", trendtexts::kFolder, trendtexts::kFolderHint), &QToolButton::clicked, this,
          &TfmTrends::AskFolder);
  bar->addWidget(new QLabel(Utf8(trendtexts::kFileSize), this));
  fileSize_ = new QSpinBox(this);
  fileSize_->setObjectName(QStringLiteral("TrendFileSize"));
  // 0 to 1048576 MB; the value lives in TLiveTrends' static record setting, not in this window.
  fileSize_->setRange(0, 1 << 20);
  fileSize_->setValue(TLiveTrends::RecordFileMegabytes());
  // Every change of the spin box is passed on immediately.
  connect(fileSize_, &QSpinBox::valueChanged, this, [](int mb) { TLiveTrends::SetRecordFileMegabytes(mb); });
  bar->addWidget(fileSize_);

  auto* splitter = new QSplitter(this);
  layout->addWidget(splitter, 1);
  tree_ = new QTreeWidget(splitter);
  tree_->setObjectName(QStringLiteral("TrendTree"));
  tree_->setHeaderLabel(Utf8(trendtexts::kQuantities));
  // itemChanged also fires for text edits and for group nodes; OnItemChanged filters these out.
  connect(tree_, &QTreeWidget::itemChanged, this, &TfmTrends::OnItemChanged);

  // Created without a parent; the QChartView below takes ownership of it.
  chart_ = new QChart;
  chart_->legend()->setAlignment(Qt::AlignBottom);
  timeAxis_ = new QDateTimeAxis(chart_);
  timeAxis_->setTitleText(Utf8(trendtexts::kTime));
  chart_->addAxis(timeAxis_, Qt::AlignBottom);
  // Fires both for the rubber band and for Redraw's own setRange; the drawing_ flag tells the two
  // apart.
  connect(timeAxis_, &QDateTimeAxis::rangeChanged, this, &TfmTrends::OnTimeAxisChanged);
  view_ = new QChartView(chart_, splitter);
  view_->setObjectName(QStringLiteral("TrendChart"));
  // Zooms only the time axis; the new range arrives through OnTimeAxisChanged, which pauses the
  // view.
  view_->setRubberBand(QChartView::HorizontalRubberBand);
  view_->setMouseTracking(true);
  // The filter on the viewport catches mouse moves for the cursor and the wheel for zooming.
  view_->viewport()->installEventFilter(this);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({250, 750});
  // A child of the chart, in chart coordinates; z 20 keeps it above the marker lines at z 10.
  cursorLine_ = new QGraphicsLineItem(chart_);
  cursorLine_->setPen(QPen(Qt::gray, 1, Qt::DashLine));
  cursorLine_->setZValue(20);
  cursorLine_->hide();

  scroll_ = new QScrollBar(Qt::Horizontal, this);
  scroll_->setObjectName(QStringLiteral("TrendScroll"));
  // Stays disabled until UpdateScroll finds the view paused with more history than one span.
  scroll_->setEnabled(false);
  connect(scroll_, &QScrollBar::valueChanged, this, &TfmTrends::OnScroll);
  layout->addWidget(scroll_);
  cursor_ = new QLabel(this);
  cursor_->setObjectName(QStringLiteral("TrendCursor"));
  cursor_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(cursor_);
  cursor_->setText(Utf8(trendtexts::kNoData));
}

// Fills the tree and draws once before showing, so the window opens with what was read so far; the
// timer keeps it up to date from then on. Always returns true.
bool TfmTrends::Open() {
  FillTree();
  Redraw();
  show();
  raise();
  activateWindow();
  timer_->start();
  return true;
}

// Omits the channel, unlike the device key in FillTree, so the same address and column on two
// channels share one stored colour.
QString TfmTrends::SeriesKey(int series) const {
  const TTrendSeriesInfo& info = trends_.Model().Info(series);
  return QStringLiteral("%1:%2").arg(info.address).arg(QString::fromStdString(info.column));
}

// Used for the legend, the cursor readout and nothing else.
QString TfmTrends::SeriesName(int series) const {
  const TTrendSeriesInfo& info = trends_.Model().Info(series);
  return Utf8(trendtexts::kDeviceFormat).arg(info.address) + QLatin1Char(' ') +
         QString::fromStdString(ColumnHeader(info.column, info.unit));
}

// Works incrementally: it resumes at treeSeries_ and adds only series appended since the last
// call, reusing device and group nodes through treeNodes_. The blocker keeps the initial check
// states from calling SetShown.
void TfmTrends::FillTree() {
  const TTrendModel& model = trends_.Model();
  const QSignalBlocker block(tree_);
  for (; treeSeries_ < model.SeriesCount(); ++treeSeries_) {
    const TTrendSeriesInfo& info = model.Info(treeSeries_);
    // For example, channel 0 and address 17 give "0:17", and group keys append "/" and the enum
    // value, as in "0:17/2".
    const QString deviceKey = QStringLiteral("%1:%2").arg(info.channel).arg(info.address);
    QTreeWidgetItem* device = treeNodes_.value(deviceKey);
    if (!device) {
      device = new QTreeWidgetItem(tree_, {Utf8(trendtexts::kDeviceFormat).arg(info.address)});
      device->setExpanded(true);
      treeNodes_.insert(deviceKey, device);
    }
    const QString groupKey = deviceKey + QLatin1Char('/') + QString::number(static_cast<int>(info.group));
    QTreeWidgetItem* group = treeNodes_.value(groupKey);
    if (!group) {
      group = new QTreeWidgetItem(device, {Utf8(GroupCaption(info.group))});
      treeNodes_.insert(groupKey, group);
    }
    auto* leaf = new QTreeWidgetItem(group, {QString::fromStdString(ColumnHeader(info.column, info.unit))});
    leaf->setData(0, kSeriesRole, treeSeries_);
    leaf->setFlags(leaf->flags() | Qt::ItemIsUserCheckable);
    // A series shown by SetShown before it reached the tree starts out ticked.
    leaf->setCheckState(0, IsShown(treeSeries_) ? Qt::Checked : Qt::Unchecked);
  }
}

void TfmTrends::OnItemChanged(QTreeWidgetItem* item, int column) {
  const QVariant series = item->data(0, kSeriesRole);
  // Device and group nodes carry no role data and are ignored, as are changes to any column other
  // than 0.
  if (column != 0 || !series.isValid()) return;
  SetShown(series.toInt(), item->checkState(0) == Qt::Checked);
}

QColor TfmTrends::ColourOf(int series) {
  if (!coloursRead_) {
    // The settings are read on the first colour request, not in the constructor.
    colours_ = ReadColours();
    coloursRead_ = true;
  }
  const QString key = SeriesKey(series);
  const QColor stored(colours_.value(key));
  if (stored.isValid()) return stored;
  // A new series takes the next hue along the circle, and keeps it.
  const int hue = static_cast<int>((colours_.size() * 137) % 360);
  // The hue depends on how many colours are already stored, stepping 137° each time: 0 stored
  // gives hue 0, then 137, 274, and 411 % 360 = 51.
  const QColor colour = QColor::fromHsv(hue, 220, 200);
  // Stored as #rrggbb; coloursChanged_ makes the deferred redraw or the destructor write it out.
  colours_.insert(key, colour.name());
  coloursChanged_ = true;
  return colour;
}

QValueAxis* TfmTrends::AxisOf(const QString& unit) const {
  const auto it = axes_.find(unit);
  return it == axes_.end() ? nullptr : it->second;
}

// Keeps one axis per unit string, created the first time a series with that unit is shown.
QValueAxis* TfmTrends::TakeAxis(const QString& unit) {
  if (QValueAxis* axis = AxisOf(unit)) return axis;
  auto* axis = new QValueAxis(chart_);
  axis->setTitleText(unit);
  // The units take the sides in turn: left, right, left, …
  chart_->addAxis(axis, axes_.size() % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
  axes_.emplace(unit, axis);
  return axis;
}

void TfmTrends::DropAxisIfUnused(QValueAxis* axis) {
  // Called after the series has been erased from plotted_, so only other series can keep the axis
  // alive.
  for (const auto& [series, plotted] : plotted_)
    if (plotted.axis == axis) return;
  for (auto it = axes_.begin(); it != axes_.end(); ++it) {
    if (it->second != axis) continue;
    axes_.erase(it);
    break;
  }
  chart_->removeAxis(axis);
  delete axis;
}

void TfmTrends::SetShown(int series, bool shown) {
  // An out-of-range index or a request for the current state does nothing, so repeated calls are
  // harmless.
  if (series < 0 || series >= trends_.Model().SeriesCount() || shown == IsShown(series)) return;
  if (shown) {
    auto* line = new QLineSeries(chart_);
    line->setName(SeriesName(series));
    line->setColor(ColourOf(series));
    line->setUseOpenGL(false);
    chart_->addSeries(line);
    QValueAxis* axis = TakeAxis(QString::fromUtf8(trends_.Model().Info(series).unit));
    // Attached only after addSeries, as Qt Charts requires both the series and the axis to be in
    // the chart.
    line->attachAxis(timeAxis_);
    line->attachAxis(axis);
    plotted_.emplace(series, TPlotted{line, axis});
  } else {
    // Copied before the erase, because DropAxisIfUnused scans plotted_ and must no longer find
    // this series.
    const TPlotted plotted = plotted_.at(series);
    plotted_.erase(series);
    chart_->removeSeries(plotted.line);
    // removeSeries gives ownership back to the caller, hence the delete.
    delete plotted.line;
    DropAxisIfUnused(plotted.axis);
  }
  // The tree follows a change made here.
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    if ((*it)->data(0, kSeriesRole) != QVariant(series)) continue;
    // Blocked so that ticking the box here does not come back through OnItemChanged.
    const QSignalBlocker block(tree_);
    (*it)->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
  }
  // Several boxes ticked at once are drawn (and their colours kept) once.
  if (redrawPending_) return;
  // The zero-delay shot runs after the current event has been handled, so ticking several boxes in
  // one pass writes the colours and redraws once. Until then the new lines have no points.
  redrawPending_ = true;
  QTimer::singleShot(0, this, [this] {
    redrawPending_ = false;
    if (coloursChanged_) WriteColours(colours_);
    coloursChanged_ = false;
    Redraw();
  });
}

void TfmTrends::SetPeriod(int seconds) {
  // Example: 60 becomes 60000 ms, 0 becomes 1000, and 100000 s is capped at 86400000.
  span_ = std::clamp<int64_t>(int64_t{seconds} * 1000, kMinSpanMs, kMaxSpanMs);
  for (int i = 0; i < period_->count(); ++i)
    if (period_->itemData(i).toInt() == seconds) period_->setCurrentIndex(i);
  // While paused, the end stays fixed and the start moves; otherwise Redraw places the range again
  // from the newest read.
  if (paused_) {
    const int64_t end = to_;
    from_ = end - span_;
  }
  Redraw();
}

void TfmTrends::SetPaused(bool paused) {
  // Returns when nothing changes, so a toggled signal caused by this method does not redraw twice.
  if (paused_ == paused) return;
  paused_ = paused;
  {
    const QSignalBlocker block(pause_);
    pause_->setChecked(paused);
  }
  Redraw();
}

void TfmTrends::ShowRange(int64_t from, int64_t to) {
  // Widens short ranges to 1 s from their start: 1000..1200 becomes 1000..2000. Long ranges then
  // keep their end and lose their start.
  if (to - from < kMinSpanMs) to = from + kMinSpanMs;
  span_ = std::min(to - from, kMaxSpanMs);
  from_ = to - span_;
  to_ = to;
  // Clearing the flag makes SetPaused(true) pass its equality check and redraw even when the view
  // was already paused.
  paused_ = false;  // SetPaused redraws
  SetPaused(true);
}

void TfmTrends::OnTimeAxisChanged() {
  // Ignores the changes that Redraw makes itself.
  if (drawing_) return;
  // The rubber band or the chart's own zoom moved the time axis.
  ShowRange(timeAxis_->min().toMSecsSinceEpoch(), timeAxis_->max().toMSecsSinceEpoch());
}

int64_t TfmTrends::RedrawEveryMs() const {
  // New reads move a long window by less than a pixel between two timer
  // ticks: it is drawn again once they may have moved it by one.
  const int64_t width = std::max(1, static_cast<int>(chart_->plotArea().width()));
  return std::clamp<int64_t>(span_ / width, kRedrawMs, kLongestRedrawMs);
}

void TfmTrends::Redraw() {
  const TTrendModel& model = trends_.Model();
  drawnRevision_ = trends_.Revision();
  drawnAt_.start();
  if (!paused_) {
    // Follows the newest point; with no series at all, it falls back to the wall clock.
    to_ = model.SeriesCount() > 0 ? model.LastTime() : QDateTime::currentMSecsSinceEpoch();
    from_ = to_ - span_;
  }
  // A stretch of two pixels gives its lowest and its highest point, so a
  // series draws about as many points as the chart is wide: the chart's
  // cost (it strokes every series' path again) grows with the points.
  const int stretches = std::max(1, static_cast<int>(chart_->plotArea().width()) / 2);
  // The points first, the axes' ranges next, the series' data last: each
  // series then lays its points out once.
  std::map<QValueAxis*, std::pair<double, double>> ranges;
  // Filled in the order of plotted_, the same order the replace loop below walks, so lists[i]
  // pairs with the i-th series.
  std::vector<QList<QPointF>> lists;
  lists.reserve(plotted_.size());
  for (auto& [series, plotted] : plotted_) {
    const std::vector<TTrendPoint> points = model.Points(series, from_, to_, stretches);
    QList<QPointF>& list = lists.emplace_back();
    list.reserve(static_cast<qsizetype>(points.size()));
    // Starting at (max, lowest) lets the first value set both ends; series sharing an axis widen
    // one common range.
    auto& range = ranges.try_emplace(plotted.axis, std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::lowest()).first->second;
    for (const TTrendPoint& p : points) {
      list.append(QPointF(static_cast<double>(p.time), p.value));
      range.first = std::min(range.first, p.value);
      range.second = std::max(range.second, p.value);
    }
  }
  // While set, the rangeChanged signal from setRange is ignored by OnTimeAxisChanged.
  drawing_ = true;
  // Spans up to an hour show seconds; longer spans show day and month instead.
  timeAxis_->setFormat(span_ <= 3600 * 1000 ? QStringLiteral("hh:mm:ss") : QStringLiteral("dd.MM hh:mm"));
  timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(from_), QDateTime::fromMSecsSinceEpoch(to_));
  for (auto& [axis, range] : ranges) {
    double low = range.first, high = range.second;
    // An axis with no points in the range is given 0..1.
    if (low > high) low = 0, high = 1;
    // Pads by 5% of the spread; a flat line gets 5% of its value, but at least 1: 230 gives
    // 218.5..241.5, and 0 gives -1..1.
    const double pad = high > low ? (high - low) * 0.05 : std::max(std::abs(high) * 0.05, 1.0);
    axis->setRange(low - pad, high + pad);
  }
  drawing_ = false;
  size_t i = 0;
  // Filled after the axes are set, so each series lays its points out only once.
  for (auto& [series, plotted] : plotted_) plotted.line->replace(lists[i++]);
  // Markers depend on from_, to_ and the plot area just fixed.
  PlaceMarkers();
  UpdateScroll();
}

void TfmTrends::UpdateScroll() {
  const TTrendModel& model = trends_.Model();
  const QSignalBlocker block(scroll_);
  // The scroll bar works in whole seconds, its value being seconds since the first read.
  const int64_t first = model.FirstTime() / 1000, last = model.LastTime() / 1000;
  const int64_t span = span_ / 1000;
  // Example: with reads spanning 0..3600 s and a 60 s span, the range is 0..3540 with a page of
  // 60.
  scroll_->setEnabled(paused_ && last - first > span);
  scroll_->setRange(static_cast<int>(first - first), static_cast<int>(std::max<int64_t>(0, last - first - span)));
  scroll_->setPageStep(static_cast<int>(std::max<int64_t>(1, span)));
  // QScrollBar clamps a value that lies outside its range.
  scroll_->setValue(static_cast<int>(from_ / 1000 - first));
}

void TfmTrends::OnScroll(int value) {
  if (!paused_) return;
  // Converts the seconds back to milliseconds, dropping the sub-second part of the first time;
  // Redraw keeps from_ and to_ because the view is paused.
  const int64_t from = (trends_.Model().FirstTime() / 1000 + value) * 1000;
  from_ = from;
  to_ = from + span_;
  Redraw();
}

void TfmTrends::AddMarker(int64_t time, const QString& note) { trends_.AddMarker(time, note); }

void TfmTrends::AskMarker() {
  TTextQuestion question;
  question.caption = Utf8(trendtexts::kWindowCaption);
  question.label = Utf8(trendtexts::kMarkerQuestion);
  // The time is taken before the dialog opens, so the marker sits at the newest read when asked,
  // not when answered; with no series it uses the view's end.
  const int64_t time = trends_.Model().SeriesCount() > 0 ? trends_.Model().LastTime() : to_;
  const std::optional<QString> note = Messages().AskText(question);
  // A cancelled dialog adds nothing, while an empty note is still added.
  if (note) AddMarker(time, *note);
}

void TfmTrends::PlaceMarkers() {
  const auto& markers = trends_.Markers();
  // Items are added but never removed, and they are reused by index.
  while (markerItems_.size() < markers.size()) {
    auto* line = new QGraphicsLineItem(chart_);
    line->setPen(QPen(Qt::darkRed, 1));
    line->setZValue(10);
    auto* text = new QGraphicsSimpleTextItem(chart_);
    text->setBrush(Qt::darkRed);
    text->setZValue(10);
    markerItems_.emplace_back(line, text);
  }
  const QRectF area = chart_->plotArea();
  const double width = static_cast<double>(std::max<int64_t>(1, to_ - from_));
  for (size_t i = 0; i < markers.size(); ++i) {
    auto [line, text] = markerItems_[i];
    // Both ends inclusive; markers outside the range are hidden.
    const bool inside = markers[i].time >= from_ && markers[i].time <= to_;
    line->setVisible(inside);
    text->setVisible(inside);
    if (!inside) continue;
    // From 0..60000 ms on a plot at left 50 and width 600, a marker at 15000 sits at x = 200.
    const double x = area.left() + area.width() * static_cast<double>(markers[i].time - from_) / width;
    line->setLine(x, area.top(), x, area.bottom());
    text->setText(markers[i].note);
    text->setPos(x + 3, area.top() + 2);
  }
}

QString TfmTrends::CursorText(int64_t time) const {
  QStringList lines{TimeText(time)};
  for (const auto& [series, plotted] : plotted_) {
    // The value shows with 7 significant digits, or a dash when the model returns none.
    const std::optional<double> value = trends_.Model().ValueAt(series, time, kCursorMaxAgeMs);
    lines << SeriesName(series) + QStringLiteral(": ") + (value ? QString::number(*value, 'g', 7) : QStringLiteral("—"));
  }
  return lines.join(QLatin1Char('\n'));
}

void TfmTrends::ShowCursor(const QPoint& at) {
  const QPointF scene = view_->mapToScene(at);
  const QPointF inChart = chart_->mapFromScene(scene);
  const QRectF area = chart_->plotArea();
  // Outside the plot, or with an empty range, only the line is hidden; the label keeps its last
  // text.
  if (!area.contains(inChart) || to_ <= from_) {
    cursorLine_->hide();
    return;
  }
  // The inverse of the marker mapping in PlaceMarkers.
  const auto time = from_ + static_cast<int64_t>((inChart.x() - area.left()) / area.width() * static_cast<double>(to_ - from_));
  cursorLine_->setLine(inChart.x(), area.top(), inChart.x(), area.bottom());
  cursorLine_->show();
  // The label puts the whole readout on one line, joined with "; ".
  cursor_->setText(CursorText(time).replace(QLatin1Char('\n'), QStringLiteral("; ")));
}

bool TfmTrends::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      ShowCursor(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::Wheel) {
      // The wheel zooms about the time under the mouse.
      auto* wheel = static_cast<QWheelEvent*>(event);
      // Reached only for wheel events on the viewport.
      const QRectF area = chart_->plotArea();
      const QPointF inChart = chart_->mapFromScene(view_->mapToScene(wheel->position().toPoint()));
      // The mouse's share along the plot, 0..1; with a zero width it zooms about the right end.
      const double share = area.width() > 0 ? std::clamp((inChart.x() - area.left()) / area.width(), 0.0, 1.0) : 1.0;
      // Up zooms in and down zooms out; 0.8 × 1.25 = 1, so one step each way gives back the span,
      // apart from rounding.
      const double factor = wheel->angleDelta().y() > 0 ? 0.8 : 1.25;
      const auto at = from_ + static_cast<int64_t>(share * static_cast<double>(to_ - from_));
      const auto span = std::clamp(static_cast<int64_t>(static_cast<double>(to_ - from_) * factor), kMinSpanMs, kMaxSpanMs);
      // Keeps the time under the mouse at its share: for 0..60000 ms at share 0.5, zooming in
      // gives 6000..54000.
      const auto from = at - static_cast<int64_t>(share * static_cast<double>(span));
      ShowRange(from, from + span);
      // Consumed, so QChartView does not handle the wheel itself.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TfmTrends::SavePicture(const QString& path) {
  // Grabs the view's pixels, including the legend, markers and cursor line.
  const bool saved = view_->grab().save(path, "PNG");
  if (!saved) Messages().ShowError(Utf8(trendtexts::kSaveFailed) + path);
  return saved;
}

bool TfmTrends::SaveData(const QString& path) {
  // QSaveFile replaces the target only on a successful commit, so a failed save leaves any
  // existing file untouched.
  QSaveFile file(path);
  bool ok = file.open(QIODevice::WriteOnly);
  if (ok) {
    // One row per point, with every shown series written one after another.
    file.write("time,address,quantity,value\n");
    for (const auto& [series, plotted] : plotted_) {
      const TTrendSeriesInfo& info = trends_.Model().Info(series);
      const std::string quantity = ColumnHeader(info.column, info.unit);
      // Every sample of the stretch (the buckets' min and max beyond the hour).
      for (const TTrendPoint& p : trends_.Model().Points(series, from_, to_, std::numeric_limits<int>::max() / 4)) {
        const std::string line = TimeText(p.time).toStdString() + ',' + std::to_string(info.address) + ',' + quantity +
                                 ',' + QString::number(p.value, 'g', 9).toStdString() + '\n';
        file.write(line.data(), static_cast<qint64>(line.size()));
      }
    }
    // Returns false if opening or any write failed.
    ok = file.commit();
  }
  if (!ok) Messages().ShowError(Utf8(trendtexts::kSaveFailed) + path);
  return ok;
}

void TfmTrends::AskSavePicture() {
  const QString path = Messages().AskSaveFileName(Utf8(trendtexts::kSavePicture), Utf8(trendtexts::kPictureFilter),
                                                  QStringLiteral("png"));
  // An empty path means the dialog was cancelled.
  if (!path.isEmpty()) SavePicture(path);
}

void TfmTrends::AskSaveData() {
  const QString path =
      Messages().AskSaveFileName(Utf8(trendtexts::kSaveData), Utf8(trendtexts::kDataFilter), QStringLiteral("csv"));
  if (!path.isEmpty()) SaveData(path);
}

void TfmTrends::AskFolder() {
  // Starts at the current record folder; cancelling returns an empty path and leaves the setting
  // as it was.
  const QString folder = QFileDialog::getExistingDirectory(this, Utf8(trendtexts::kFolderHint), TLiveTrends::RecordFolder());
  if (!folder.isEmpty()) TLiveTrends::SetRecordFolder(folder);
}

}  // namespace morvell
