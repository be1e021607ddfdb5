/*
 * The grid model keeps rows_ as text cells and readOrder_ as each row's place in the read; both
 * are permuted together, so the read order survives any sort. generation_ is bumped by every
 * change and every sort request. A sort by column copies that column, builds keys and order on
 * sorter_, and posts the order back. The posted result is applied only if generation_ and the row
 * count still match. ApplyOrder moves the rows and remaps persistent indexes.
 */
#include "journaltablemodel.h"

#include <algorithm>
#include <numeric>

#include "journalsortkey.h"

namespace morvell {

TJournalTableModel::TJournalTableModel(QObject* parent) : QAbstractTableModel(parent) {}

TJournalTableModel::~TJournalTableModel() {
  // Joined so the sorter thread, which captures this, has finished before the members are
  // destroyed.
  if (sorter_.joinable()) sorter_.join();
}

void TJournalTableModel::SetHeaders(const QStringList& headers) {
  beginResetModel();
  headers_ = headers;
  endResetModel();
}

void TJournalTableModel::Clear() {
  beginResetModel();
  rows_.clear();
  readOrder_.clear();
  // Makes any sort still running be dropped when its result arrives.
  ++generation_;
  endResetModel();
}

void TJournalTableModel::AppendRows(const std::vector<std::vector<std::string>>& rows) {
  if (rows.empty()) return;
  const int first = static_cast<int>(rows_.size());
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  ++generation_;
  rows_.reserve(rows_.size() + rows.size());
  readOrder_.reserve(rows_.size() + rows.size());
  for (const auto& row : rows) {
    // readOrder_ is as long as rows_ before each push, so a new row's read place is its index
    // among all rows read: appending to 3 rows gives 3, 4, …
    readOrder_.push_back(static_cast<int>(readOrder_.size()));
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(row.size()));
    for (const auto& cell : row) cells.append(QString::fromStdString(cell));
    rows_.push_back(std::move(cells));
  }
  endInsertRows();
}

std::vector<std::string> TJournalTableModel::RowCells(int row) const {
  std::vector<std::string> cells;
  // An index outside the rows gives an empty vector, not padding.
  if (row < 0 || row >= rowCount()) return cells;
  const QStringList& r = rows_[static_cast<size_t>(row)];
  // Pads a short row with empty strings up to the header count; cells beyond the headers are left
  // out.
  for (int c = 0; c < headers_.size(); ++c) cells.push_back(c < r.size() ? r[c].toStdString() : std::string());
  return cells;
}

std::vector<int> TJournalTableModel::RowsInReadOrder() const {
  std::vector<int> rows(readOrder_.size());
  // Inverts readOrder_: with readOrder_ {2,0,1} the result is {1,2,0}, meaning current row 1 was
  // read first.
  for (size_t i = 0; i < readOrder_.size(); ++i) rows[static_cast<size_t>(readOrder_[i])] = static_cast<int>(i);
  return rows;
}

int TJournalTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TJournalTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TJournalTableModel::data(const QModelIndex& index, int role) const {
  // Only the display role has data; the row of a valid index is assumed to be in range.
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const QStringList& r = rows_[static_cast<size_t>(index.row())];
  return index.column() < r.size() ? QVariant(r[index.column()]) : QVariant(QString());
}

QVariant TJournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section < headers_.size() ? QVariant(headers_[section]) : QVariant();
  return {};
}

void TJournalTableModel::sort(int column, Qt::SortOrder order) {
  const size_t n = rows_.size();
  // Bumped even when the sort returns early, so the result of any earlier sort still running is
  // dropped.
  const uint64_t generation = ++generation_;
  // Nothing to move for fewer than two rows, a column past the headers, or a return to the read
  // order when the rows are already in it; Sorted is still emitted.
  if (n < 2 || column >= headers_.size() ||
      (column < 0 && std::is_sorted(readOrder_.begin(), readOrder_.end()))) {
    emit Sorted();
    return;
  }
  if (column < 0) {  // back to the read order: no keys to work out
    std::vector<int> by(n);
    std::iota(by.begin(), by.end(), 0);
    // Sorting by read place needs no keys, so it runs here on the model's thread.
    std::sort(by.begin(), by.end(), [this](int a, int b) { return readOrder_[a] < readOrder_[b]; });
    ApplyOrder(by);
    emit Sorted();
    return;
  }
  std::vector<QString> cells(n);  // shared copies: no text is copied here
  for (size_t r = 0; r < n; ++r)
    if (column < rows_[r].size()) cells[r] = rows_[r][column];
  // Waits for the previous sorter before starting a new one; its result is already stale by
  // generation.
  if (sorter_.joinable()) sorter_.join();
  sorter_ = std::thread([this, cells = std::move(cells), order, generation] {
    const size_t count = cells.size();
    std::vector<TJournalSortKey> keys(count);
    // Keys are built from the copied cells only; the thread reads no model member until the posted
    // call.
    for (size_t r = 0; r < count; ++r) keys[r] = JournalSortKey(cells[r].toStdString());
    std::vector<int> by(count);
    std::iota(by.begin(), by.end(), 0);
    // Stable: equal cells keep their present order.
    if (order == Qt::AscendingOrder)
      std::stable_sort(by.begin(), by.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
    else
      std::stable_sort(by.begin(), by.end(), [&keys](int a, int b) { return keys[b] < keys[a]; });
    // On the model's thread; dropped with the model (its posted calls go with it).
    QMetaObject::invokeMethod(
        this,
        [this, by = std::move(by), generation] {
          // Run on the model's thread: any append, clear or later sort since the request, or a
          // changed row count, drops this order.
          if (generation != generation_ || by.size() != rows_.size()) return;
          ApplyOrder(by);
          emit Sorted();
        },
        Qt::QueuedConnection);
  });
}

void TJournalTableModel::ApplyOrder(const std::vector<int>& by) {
  const size_t n = by.size();
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> placeOf(n);
  // placeOf inverts by: with by {2,0,1}, old row 2 goes to place 0, so placeOf is {1,2,0}.
  for (size_t to = 0; to < n; ++to) placeOf[static_cast<size_t>(by[to])] = static_cast<int>(to);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  // Persistent indexes, such as the selection, follow their rows to the new places.
  for (const QModelIndex& i : before) after.append(index(placeOf[static_cast<size_t>(i.row())], i.column()));
  changePersistentIndexList(before, after);
  std::vector<QStringList> rows(n);
  std::vector<int> readOrder(n);
  for (size_t to = 0; to < n; ++to) {
    // Rows are moved, not copied; the moved-from entries of rows_ are discarded by the swap.
    rows[to] = std::move(rows_[static_cast<size_t>(by[to])]);
    readOrder[to] = readOrder_[static_cast<size_t>(by[to])];
  }
  rows_.swap(rows);
  readOrder_.swap(readOrder);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace morvell
