// The grid's model: a sort by a column's keys worked out off the main
// thread, the read order back, persistent indexes following their rows, and
// a sort dropped when the rows changed meanwhile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPersistentModelIndex>

#include "journals/journaltablemodel.h"

using namespace morvell;

namespace {

std::vector<std::string> Column(const TJournalTableModel& m, int c) {
  std::vector<std::string> cells;
  for (int r = 0; r < m.rowCount(); ++r) cells.push_back(m.RowCells(r)[static_cast<size_t>(c)]);
  return cells;
}

// Counts the model's Sorted signals.
struct TSortedCount {
  explicit TSortedCount(TJournalTableModel& m) {
    QObject::connect(&m, &TJournalTableModel::Sorted, [this] { ++count; });
  }
  bool isEmpty() const { return count == 0; }
  void clear() { count = 0; }
  int count = 0;
};

bool WaitSorted(TSortedCount& spy) {
  QElapsedTimer t;
  t.start();
  while (spy.isEmpty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return !spy.isEmpty();
}

TJournalTableModel& Filled(TJournalTableModel& m) {
  m.SetHeaders({"№", "Дата", "Мощность"});
  m.AppendRows({{"1", "02/01/2026 00:00:00", "10.5 W"},
                {"2", "31/12/2025 23:59:59", "-3.0 W"},
                {"3", "01/01/2026 12:00:00", "100.0 W"},
                {"10", "01/01/2026 12:00:00", "9.0 W"}});
  return m;
}

}  // namespace

TEST(JournalTableModel, SortsByKeysAndComesBackToTheReadOrder) {
  TJournalTableModel m;
  Filled(m);
  const QPersistentModelIndex third(m.index(2, 0));
  TSortedCount sorted(m);
  const struct {
    int column;
    Qt::SortOrder order;
    std::vector<std::string> numbers;
  } cases[] = {
      {0, Qt::DescendingOrder, {"10", "3", "2", "1"}},           // numbers, not text
      {1, Qt::AscendingOrder, {"2", "10", "3", "1"}},            // times; equal times keep their present order
      {2, Qt::AscendingOrder, {"2", "10", "1", "3"}},            // numbers with a unit
      {-1, Qt::AscendingOrder, {"1", "2", "3", "10"}},           // the read order
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    sorted.clear();
    m.sort(c.column, c.order);
    ASSERT_TRUE(WaitSorted(sorted));
    EXPECT_EQ(Column(m, 0), c.numbers);
    // The report's rows: always the read order.
    std::vector<std::string> read;
    for (int row : m.RowsInReadOrder()) read.push_back(m.RowCells(row)[0]);
    EXPECT_EQ(read, (std::vector<std::string>{"1", "2", "3", "10"}));
  }
  sorted.clear();
  m.sort(0, Qt::DescendingOrder);
  ASSERT_TRUE(WaitSorted(sorted));
  EXPECT_EQ(third.row(), 1);  // row "3" moved with its index
  EXPECT_EQ(m.RowCells(third.row())[0], "3");
}

TEST(JournalTableModel, ASortOfRowsThatChangedMeanwhileIsDropped) {
  TJournalTableModel m;
  Filled(m);
  TSortedCount sorted(m);
  m.sort(0, Qt::DescendingOrder);
  m.Clear();
  m.AppendRows({{"7", "", ""}, {"8", "", ""}});
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(sorted.isEmpty());
  EXPECT_EQ(Column(m, 0), (std::vector<std::string>{"7", "8"}));
}
