// The trend window ("Тренды"): the quantities picked in a tree (device →
// page → quantity) drawn on a time axis, an axis per unit on either side,
// colours kept between runs, a period from a minute to a day, a pause with
// scrolling back, zoom by the wheel and a rubber band, a cursor that reads
// every series at its time, markers with notes, the view saved as a
// picture and its data as CSV, and the recording's switch. A face over the
// program's trends (live/livetrends.h): it only draws what they hold.
#pragma once

#include "live/livetrends.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QGraphicsLineItem;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineSeries;
class QScrollBar;
class QSpinBox;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QValueAxis;

namespace morvell {

class TfmTrends : public QWidget {
  Q_OBJECT

 public:
  explicit TfmTrends(TLiveTrends& trends, QWidget* parent = nullptr);
  ~TfmTrends() override;

  // Shows the window (and what was read so far).
  bool Open();
  // Draws `series` of the trends or takes it away (as its box in the tree
  // does); the points follow at the next turn of the event loop.
  void SetShown(int series, bool shown);
  bool IsShown(int series) const { return plotted_.count(series) != 0; }
  int ShownCount() const { return static_cast<int>(plotted_.size()); }
  // The value axes (one per unit).
  int AxisCount() const { return static_cast<int>(axes_.size()); }
  QValueAxis* AxisOf(const QString& unit) const;
  // The time shown: the last `seconds` up to the newest read unless paused.
  void SetPeriod(int seconds);
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // Shows [from, to] (ms since the epoch) and pauses.
  void ShowRange(int64_t from, int64_t to);
  int64_t From() const { return from_; }
  int64_t To() const { return to_; }
  // Drops a marker at `time` with `note`.
  void AddMarker(int64_t time, const QString& note);
  // The cursor's readout at `time`: one line per series shown.
  QString CursorText(int64_t time) const;
  bool SavePicture(const QString& path);
  bool SaveData(const QString& path);
  // Redraws from the trends now.
  void Redraw();
  QChart* Chart() const { return chart_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // How often reads redraw the window: often for a short span, at most once
  // a pixel's time for a long one.
  int64_t RedrawEveryMs() const;
  struct TPlotted {
    QLineSeries* line = nullptr;
    QValueAxis* axis = nullptr;
  };
  void BuildControls();
  void FillTree();
  void OnItemChanged(QTreeWidgetItem* item, int column);
  void OnTimeAxisChanged();
  void OnScroll(int value);
  void AskMarker();
  void AskSavePicture();
  void AskSaveData();
  void AskFolder();
  QValueAxis* TakeAxis(const QString& unit);
  void DropAxisIfUnused(QValueAxis* axis);
  QColor ColourOf(int series);
  QString SeriesKey(int series) const;
  QString SeriesName(int series) const;
  void ShowCursor(const QPoint& at);
  void PlaceMarkers();
  void UpdateScroll();

  TLiveTrends& trends_;
  QTreeWidget* tree_ = nullptr;
  QChart* chart_ = nullptr;
  QChartView* view_ = nullptr;
  QDateTimeAxis* timeAxis_ = nullptr;
  QComboBox* period_ = nullptr;
  QToolButton* pause_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QLabel* cursor_ = nullptr;
  QSpinBox* fileSize_ = nullptr;
  QTimer* timer_ = nullptr;
  QGraphicsLineItem* cursorLine_ = nullptr;
  std::vector<std::pair<QGraphicsLineItem*, QGraphicsSimpleTextItem*>> markerItems_;
  std::map<int, TPlotted> plotted_;
  std::map<QString, QValueAxis*> axes_;
  QHash<QString, QTreeWidgetItem*> treeNodes_;
  int treeSeries_ = 0;  // series of the trends already in the tree
  int64_t span_ = 60 * 1000;
  int64_t from_ = 0;
  int64_t to_ = 0;
  bool paused_ = false;
  bool drawing_ = false;  // the window sets the axes itself
  bool redrawPending_ = false;
  QHash<QString, QString> colours_;  // series key → colour, as kept in the settings
  bool coloursRead_ = false;
  bool coloursChanged_ = false;
  quint64 drawnRevision_ = 0;
  QElapsedTimer drawnAt_;  // started at every redraw
};

}  // namespace morvell
