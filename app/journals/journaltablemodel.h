// The journal grid's model: header sections and rows of text cells, rows
// appended a chunk at a time while a read runs (the view draws only what
// is visible, so a journal of 65 535 records costs the main thread one
// short insert per chunk). A click on a header sorts by that column:
// numbers as numbers, the journals' dates as times (JournalSortKey); column
// -1 puts the rows back in the order they were read. The keys and the new
// order of a column are worked out on a thread of the model's own from a
// copy of the column's cells; the main thread only copies the column and
// moves the rows (Sorted() then). A sort whose rows changed meanwhile is dropped.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace morvell {

class TJournalTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TJournalTableModel(QObject* parent = nullptr);
  ~TJournalTableModel() override;

  void SetHeaders(const QStringList& headers);
  const QStringList& Headers() const { return headers_; }
  void Clear();
  // Appends rows (UTF-8 cells); rows shorter than the headers show empty cells.
  void AppendRows(const std::vector<std::vector<std::string>>& rows);
  // Row `row`'s cells as UTF-8, as many as there are headers.
  std::vector<std::string> RowCells(int row) const;
  // The rows in the order they were read, whatever the sort.
  std::vector<int> RowsInReadOrder() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 signals:
  // The rows are in the order the last sort asked for.
  void Sorted();

 private:
  // Moves row by[i] to place i.
  void ApplyOrder(const std::vector<int>& by);

  QStringList headers_;
  std::vector<QStringList> rows_;
  std::vector<int> readOrder_;  // each row's place in the read
  uint64_t generation_ = 0;     // bumped by every change of the rows and every sort asked for
  std::thread sorter_;
};

}  // namespace morvell
