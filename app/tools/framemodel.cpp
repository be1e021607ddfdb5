/*
 * A Qt table model over a TFrameRing. Frames arrive in batches through Add and are kept in the
 * bounded ring. The ring positions that pass the filter are listed in shown_, so a view's row
 * number reaches its frame through RowAt. Add, SetFilter and Clear each wrap their change in
 * beginResetModel/endResetModel, so attached views reload every row. The seconds column counts
 * from startUs_, the time of the first frame ever added, which Clear leaves as it is.
 */
#include "tools/framemodel.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QFont>

#include "tools/frametexts.h"

namespace morvell {
namespace {

// The column count comes from the header table, so it must stay equal to the ten columns (0..9)
// that data formats.
constexpr int kColumnCount = static_cast<int>(sizeof frametexts::kColumns / sizeof frametexts::kColumns[0]);

QString VerdictText(int32_t verdict) {
  constexpr int count = static_cast<int>(sizeof frametexts::kVerdicts / sizeof frametexts::kVerdicts[0]);
  // Negative or too large verdicts show "?" instead of reading past the table.
  return verdict >= 0 && verdict < count ? QString::fromUtf8(frametexts::kVerdicts[verdict]) : QStringLiteral("?");
}

}  // namespace

int TFrameModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows.
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TFrameModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TFrameModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers, other roles and out-of-range sections get an empty QVariant.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
  return QString::fromUtf8(frametexts::kColumns[section]);
}

QVariant TFrameModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(shown_.size())) return {};
  const frames::TFrameRow& r = RowAt(index.row());
  const bool out = r.direction == IO_FRAME_OUT;
  if (role == Qt::ForegroundRole) {
    // Discarded frames are grey and every other verdict but good is red; good frames keep the
    // view's default colour.
    if (r.verdict == IO_FRAME_DISCARDED) return QBrush(QColor(0x80, 0x80, 0x80));
    if (r.verdict != IO_FRAME_GOOD) return QBrush(QColor(0xC0, 0x00, 0x00));
    return {};
  }
  // The shade depends only on the sequence number's parity, so rows with the same sequence share
  // it: sequence 7 is shaded, sequence 8 is not.
  if (role == Qt::BackgroundRole) return r.sequence % 2 ? QBrush(QColor(0xF2, 0xF5, 0xFA)) : QVariant();
  if (role == Qt::FontRole && out) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    // Seconds since the first frame, six decimals: timeUs 2500000 with startUs_ 1000000 gives
    // "1.500000".
    case 0: return QString::number(static_cast<double>(r.timeUs - startUs_) / 1e6, 'f', 6);
    case 1: return QDateTime::fromMSecsSinceEpoch(r.wallMs).toString(QStringLiteral("hh:mm:ss.zzz"));
    // Microseconds shown as milliseconds with three decimals (400 gives "0.400"). The cell is
    // blank for the -1 of an unknown value.
    case 2: return r.sinceRequestUs >= 0 ? QString::number(r.sinceRequestUs / 1000.0, 'f', 3) : QString();
    case 3: return out ? QStringLiteral("→") : QStringLiteral("←");
    case 4: return r.channel;
    // The whole string is upper-cased after padding to two hex digits, so address 10 shows as
    // "0X0A".
    case 5: return r.address >= 0 ? QStringLiteral("0x%1").arg(r.address, 2, 16, QLatin1Char('0')).toUpper() : QString();
    case 6: {
      if (r.command < 0) return QString();
      const QString name = QString::fromUtf8(frames::FrameCommandName(r.command).c_str());
      // "8 name" when the command table knows the command, the bare number otherwise.
      return name.isEmpty() ? QString::number(r.command) : QStringLiteral("%1 %2").arg(r.command).arg(name);
    }
    case 7: return static_cast<int>(r.bytes.size());
    case 8: return VerdictText(r.verdict);
    case 9: return QString::fromStdString(frames::FrameHex(r));
  }
  return {};
}

void TFrameModel::Add(std::vector<frames::TFrameRow> rows) {
  if (rows.empty()) return;
  // Set once, from the first row of the first non-empty batch, and kept across Clear.
  if (startUs_ < 0) startUs_ = rows.front().timeUs;
  beginResetModel();
  // The ring returns how many of its oldest frames it evicted, and these add up in dropped_.
  dropped_ += ring_.Add(std::move(rows));
  // Evictions shift every ring position, so shown_ must be rebuilt or its indices would point at
  // other frames.
  Refilter();
  endResetModel();
}

void TFrameModel::SetFilter(const frames::TFrameFilter& filter) {
  beginResetModel();
  filter_ = filter;
  Refilter();
  endResetModel();
}

void TFrameModel::Clear() {
  beginResetModel();
  // dropped_ and startUs_ are not reset here.
  ring_.Clear();
  shown_.clear();
  endResetModel();
}

void TFrameModel::Refilter() {
  // Positions are collected in ring order, so the shown rows stay oldest first.
  shown_.clear();
  for (size_t i = 0; i < ring_.Size(); ++i)
    if (filter_.Matches(ring_.At(i))) shown_.push_back(i);
}

QString TFrameModel::LineOf(int row) const {
  // RowAt does no bounds check, so row must be below rowCount.
  return QString::fromStdString(frames::FrameTextLine(RowAt(row), startUs_));
}

}  // namespace morvell
