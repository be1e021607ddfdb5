/*
 * Shows the library's frame trace live. While the window is visible, a library callback turns each
 * frame record into a row and pushes it onto queue_. A 100 ms timer on the UI thread drains the
 * queue into the TFrameModel unless the pause box is checked. Filters, text search, copy and save
 * all work on the model's rows through LineOf. The status line shows the row count, the kept
 * count, and the rows dropped by the model and by the queue together.
 */
#include "tools/fmmframes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

#include "core/messageservice.h"
#include "io4710/frame_trace.h"
#include "tools/framemodel.h"
#include "tools/frametexts.h"

namespace morvell {
namespace {

QString T(const char* text) { return QString::fromUtf8(text); }

// "5", "0x05" or empty (no filter); nullopt also for what is not a number.
std::optional<int32_t> NumberOf(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 0);
  return ok && v >= 0 ? std::optional<int32_t>(v) : std::nullopt;
}

}  // namespace

TfmFrames::TfmFrames(QWidget* parent) : QWidget(parent, Qt::Window), model_(new TFrameModel(this)) {
  setObjectName(QStringLiteral("TfmFrames"));
  setWindowTitle(T(frametexts::kCaption));
  resize(1100, 560);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  auto label = [&](const char* text) { bar->addWidget(new QLabel(T(text), this)); };
  label(frametexts::kAddress);
  address_ = new QLineEdit(this);
  address_->setObjectName(QStringLiteral("FilterAddress"));
  address_->setMaximumWidth(70);
  bar->addWidget(address_);
  label(frametexts::kCommand);
  command_ = new QLineEdit(this);
  command_->setObjectName(QStringLiteral("FilterCommand"));
  command_->setMaximumWidth(70);
  bar->addWidget(command_);
  label(frametexts::kVerdict);
  verdict_ = new QComboBox(this);
  verdict_->setObjectName(QStringLiteral("FilterVerdict"));
  verdict_->addItem(T(frametexts::kAll));
  verdict_->addItem(T(frametexts::kErrors));
  for (const char* v : frametexts::kVerdicts) verdict_->addItem(T(v));
  bar->addWidget(verdict_);
  find_ = new QLineEdit(this);
  find_->setObjectName(QStringLiteral("FindText"));
  find_->setPlaceholderText(T(frametexts::kFind));
  bar->addWidget(find_, 1);
  auto button = [&](const char* text, const char* name) {
    auto* b = new QPushButton(T(text), this);
    b->setObjectName(QString::fromLatin1(name));
    bar->addWidget(b);
    return b;
  };
  QPushButton* findButton = button(frametexts::kFind, "FindButton");
  pause_ = new QCheckBox(T(frametexts::kPause), this);
  pause_->setObjectName(QStringLiteral("PauseBox"));
  bar->addWidget(pause_);
  QPushButton* copy = button(frametexts::kCopy, "CopyButton");
  QPushButton* save = button(frametexts::kSave, "SaveButton");
  QPushButton* clear = button(frametexts::kClear, "ClearButton");

  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("FrameTable"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  // Rows are four pixels taller than the font, so rows of the fixed-pitch font do not overlap.
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setWordWrap(false);
  // "Monospace" is asked for by family name, and the TypeWriter hint lets Qt pick another
  // fixed-pitch font when that family is absent.
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  table_->setFont(fixed);
  layout->addWidget(table_, 1);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("FrameStatus"));
  layout->addWidget(status_);

  connect(address_, &QLineEdit::textChanged, this, &TfmFrames::FilterChanged);
  connect(command_, &QLineEdit::textChanged, this, &TfmFrames::FilterChanged);
  connect(verdict_, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfmFrames::FilterChanged);
  connect(find_, &QLineEdit::returnPressed, this, &TfmFrames::FindNext);
  connect(findButton, &QPushButton::clicked, this, &TfmFrames::FindNext);
  connect(copy, &QPushButton::clicked, this, &TfmFrames::CopyRows);
  connect(save, &QPushButton::clicked, this, &TfmFrames::SaveClick);
  // The queue is emptied together with the model, so rows already queued do not reappear on the
  // next tick.
  connect(clear, &QPushButton::clicked, this, [this] {
    queue_.TakeAll();
    model_->Clear();
    ShowStatus();
  });
  // The shortcut belongs to the table, so the copy key acts while the table has focus.
  auto* copyKey = new QShortcut(QKeySequence::Copy, table_);
  connect(copyKey, &QShortcut::activated, this, &TfmFrames::CopyRows);
  timer_ = new QTimer(this);
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, &TfmFrames::TakeQueued);
  ShowStatus();
}

TfmFrames::~TfmFrames() { Listen(false); }

// `user` is the `this` registered in Listen. The function only pushes onto queue_ and touches no
// widget. The timestamp is taken when the record arrives, not when it is shown.
void TfmFrames::OnFrame(void* user, const TFrameRecord* record) {
  auto* self = static_cast<TfmFrames*>(user);
  self->queue_.Push(frames::FrameRowFrom(*record, QDateTime::currentMSecsSinceEpoch()));
}

void TfmFrames::Listen(bool on) {
  // Repeated calls with the same state do nothing, so show, close and the destructor can all call
  // it.
  if (on == listening_) return;
  listening_ = on;
  // Turning listening off passes null for both the callback and its user pointer. Because the
  // destructor does this, the library is not left calling into a destroyed window.
  xSetFrameCallback(on ? &TfmFrames::OnFrame : nullptr, on ? this : nullptr);
  on ? timer_->start() : timer_->stop();
}

void TfmFrames::showEvent(QShowEvent* event) {
  Listen(true);
  QWidget::showEvent(event);
}

void TfmFrames::closeEvent(QCloseEvent* event) {
  Listen(false);
  QWidget::closeEvent(event);
}

void TfmFrames::TakeQueued() {
  if (pause_->isChecked()) return;  // the queue keeps the newest meanwhile
  // A user who scrolled back keeps his place; at the end the view follows.
  const QScrollBar* bar = table_->verticalScrollBar();
  // The position is taken before rows are added, since adding rows changes the scroll bar's
  // maximum.
  const bool atEnd = bar->value() == bar->maximum();
  model_->Add(queue_.TakeAll());
  if (atEnd) table_->scrollToBottom();
  ShowStatus();
}

void TfmFrames::FilterChanged() {
  frames::TFrameFilter filter;
  filter.address = NumberOf(address_->text());
  filter.command = NumberOf(command_->text());
  // Index 0 shows everything, index 1 shows errors only, and index 2 onwards selects verdict
  // number index - 2 in frametexts::kVerdicts order; index 3, for example, selects verdict 1.
  const int v = verdict_->currentIndex();
  if (v == 1) filter.errorsOnly = true;
  if (v >= 2) filter.verdict = v - 2;
  model_->SetFilter(filter);
  ShowStatus();
}

void TfmFrames::FindNext() {
  const QString text = find_->text().trimmed();
  if (text.isEmpty() || model_->rowCount() == 0) return;
  // The search starts below the current row and wraps around, so the current row is checked last.
  // With 10 rows and row 8 current, the order is 9, 0, 1, …, 8.
  const int from = table_->currentIndex().isValid() ? table_->currentIndex().row() + 1 : 0;
  for (int k = 0; k < model_->rowCount(); ++k) {
    const int row = (from + k) % model_->rowCount();
    if (model_->LineOf(row).contains(text, Qt::CaseInsensitive)) {
      table_->selectRow(row);
      table_->scrollTo(model_->index(row, 0));
      return;
    }
  }
}

void TfmFrames::CopyRows() {
  QStringList lines;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) lines << model_->LineOf(index.row());
  // Each selected row's line ends with a newline, including the last one.
  if (!lines.isEmpty()) QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

bool TfmFrames::SaveTo(const QString& path) const {
  QFile file(path);
  // Text mode writes the platform's line endings, and Truncate replaces any earlier contents.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
  QTextStream out(&file);
  for (int row = 0; row < model_->rowCount(); ++row) out << model_->LineOf(row) << '\n';
  out.flush();
  // Success is judged after the flush, so a write error that happens while flushing is also
  // reported.
  return file.error() == QFile::NoError;
}

void TfmFrames::SaveClick() {
  const QString path = QFileDialog::getSaveFileName(this, T(frametexts::kSaveCaption), QString(),
                                                    T(frametexts::kTextFiles));
  // A cancelled dialog gives an empty path and saves nothing.
  if (path.isEmpty()) return;
  if (!SaveTo(path)) Messages().ShowError(T(frametexts::kSaveFailed).arg(path));
}

void TfmFrames::ShowStatus() {
  // Dropped rows counted by the queue are added to the model's, so the status shows the total
  // lost.
  status_->setText(T(frametexts::kStatus)
                       .arg(model_->rowCount())
                       .arg(model_->Kept())
                       .arg(model_->Dropped() + queue_.Dropped()));
}

}  // namespace morvell
