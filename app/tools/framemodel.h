// The frame view's table: the ring of frames seen through the filter, one
// row per frame, the rows of one request shaded alike, failures in red.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "frames/framering.h"

namespace morvell {

class TFrameModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TFrameModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void Add(std::vector<frames::TFrameRow> rows);
  void SetFilter(const frames::TFrameFilter& filter);
  void Clear();
  size_t Kept() const { return ring_.Size(); }
  uint64_t Dropped() const { return dropped_; }
  const frames::TFrameRow& RowAt(int row) const { return ring_.At(shown_[static_cast<size_t>(row)]); }
  // The text line of a shown row, as saved and copied.
  QString LineOf(int row) const;

 private:
  void Refilter();

  frames::TFrameRing ring_;
  frames::TFrameFilter filter_;
  std::vector<size_t> shown_;  // ring positions that pass the filter
  uint64_t dropped_ = 0;
  int64_t startUs_ = -1;
};

}  // namespace morvell
