#include "journaltablemodel.h"

namespace morvell {

TJournalTableModel::TJournalTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TJournalTableModel::SetHeaders(const QStringList& headers) {
  beginResetModel();
  headers_ = headers;
  endResetModel();
}

void TJournalTableModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void TJournalTableModel::AppendRows(const std::vector<std::vector<std::string>>& rows) {
  if (rows.empty()) return;
  const int first = static_cast<int>(rows_.size());
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  rows_.reserve(rows_.size() + rows.size());
  for (const auto& row : rows) {
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(row.size()));
    for (const auto& cell : row) cells.append(QString::fromStdString(cell));
    rows_.push_back(std::move(cells));
  }
  endInsertRows();
}

std::vector<std::string> TJournalTableModel::RowCells(int row) const {
  std::vector<std::string> cells;
  if (row < 0 || row >= rowCount()) return cells;
  const QStringList& r = rows_[static_cast<size_t>(row)];
  for (int c = 0; c < headers_.size(); ++c) cells.push_back(c < r.size() ? r[c].toStdString() : std::string());
  return cells;
}

int TJournalTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TJournalTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TJournalTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const QStringList& r = rows_[static_cast<size_t>(index.row())];
  return index.column() < r.size() ? QVariant(r[index.column()]) : QVariant(QString());
}

QVariant TJournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section < headers_.size() ? QVariant(headers_[section]) : QVariant();
  return {};
}

}  // namespace morvell
