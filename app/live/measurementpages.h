// The measurement pages of the main window: every value of a device read,
// page by page, in the formats of the program, and what the device's model
// changes in them.
#pragma once

#include "live/pageview.h"
#include "live/readingthread.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QLabel;
class QTabWidget;
class QWidget;
class QCheckBox;

namespace morvell {

class TMeasurementPages {
 public:
  // Puts the pages into `pages` (what was there before goes).
  explicit TMeasurementPages(QTabWidget* pages);

  void Draw(const TReadResult& result);
  void Clear();

  QTabWidget* Pages() const { return pages_; }
  QWidget* Page(const char* name) const;
  // The precise data's page is the one shown.
  bool PreciseShown() const;
  QLabel* Label(const QString& name) const { return labels_.value(name); }
  // The names of a view that no page holds (a label, a lamp or a page of
  // that name); empty when every key of the view names a widget.
  QStringList UnknownNames(const TPageView& view) const;
  // The picture a lamp shows (kLamp...).
  static int LampOf(const QLabel* lamp);

 private:
  QWidget* AddPage(const char* name, const char* caption, const char* hint);
  QLabel* Value(QWidget* page, const QString& name, int row, int column, const QString& caption = {});
  // The two analog readings' rows (caption, value, unit) from `row` on, their names ending in `suffix`.
  void AnalogRows(QWidget* page, int row, const QString& suffix);
  QLabel* Lamp(QWidget* page, const QString& name, int row, int column, const QString& caption = {});
  void SetLamp(const QString& name, int picture);
  void Set(const QString& name, const QString& text);

  void BuildPhases();
  void BuildEnergy();
  void BuildFixed();
  void BuildIndicators();
  void BuildSetpoints();
  void BuildStatus();
  void BuildNetwork();
  void BuildOther();
  void BuildPrecise();

  void Apply(const TPageView& view);
  void SetPageVisible(const char* name, bool visible);

  QTabWidget* pages_;
  QHash<QString, QLabel*> labels_;
  QHash<QString, QLabel*> lamps_;
  QCheckBox* setpoints_[16] = {};
  QWidget* panel18_ = nullptr;
  QWidget* panel18High_ = nullptr;
  QWidget* panelOld_ = nullptr;
};

}  // namespace morvell
