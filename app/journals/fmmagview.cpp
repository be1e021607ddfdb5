/*
 * Shows a device's journals in one dialog and does the device work on a TWorker, so the window
 * stays responsive. Prepare fills the journal list, and each change of journal lays out the
 * columns and reads the journal information on the worker. ReadJournal streams record batches back
 * to the GUI thread, where they are buffered and flushed to the shared table model on a
 * single-shot timer. ReadEnded then finishes the progress bar and emits ReadFinished. The report,
 * the CSV export, clearing and the information panel all refuse to start while the worker is
 * running. SetBusy and FillInfo switch the buttons to match.
 */
#include "fmmagview.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/displayformat.h"
#include "core/inputcheck.h"
#include "core/littleendian.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/reportwriter.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "journalcolumns.h"
#include "journalcsv.h"
#include "journalinfo.h"
#include "journalprogress.h"
#include "journaltablemodel.h"
#include "journaltexts.h"
#include "journalviewtexts.h"
#include "ui/placement.h"

namespace morvell {
namespace {

// The delay between the first buffered batch and its flush into the model. Batches that arrive in
// the meantime join the same flush.
constexpr int kFlushMs = 100;

// Builds a push button from UTF-8 text. It gets a tooltip only when a hint is given, which lets
// the Stop and Close buttons pass nullptr.
QPushButton* Button(const char* name, const char* text, const char* hint) {
  auto* b = new QPushButton(Utf8(text));
  b->setObjectName(QLatin1String(name));
  if (hint) b->setToolTip(Utf8(hint));
  return b;
}

QLabel* Label(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

// A batch's records as grid rows, converted on the worker.
std::vector<std::vector<std::string>> Rows(TJournalOutput&& out) {
  // The batch's ready-made rows are moved in first. Each formatted line is then split into cells
  // and appended after them, so a batch can carry both kinds.
  std::vector<std::vector<std::string>> rows = std::move(out.rows);
  for (const std::string& line : out.lines) rows.push_back(JournalLineCells(line));
  return rows;
}

}  // namespace

// The list view and the grid view are given the same model. Only the view returned by View() is
// shown and sorts at any time.
TfmMagView::TfmMagView(QWidget* parent) : QDialog(parent), model_(new TJournalTableModel(this)) {
  setObjectName(QStringLiteral("TfmMagView"));
  setWindowTitle(Utf8(kTextJournalsCaption));
  resize(900, 600);

  journalList_ = new QComboBox;
  journalList_->setObjectName(QStringLiteral("JornalListBox"));
  auto* choice = new QLabel(Utf8(kTextJournalChoice));
  choice->setBuddy(journalList_);

  getButton_ = Button("GetButton", kTextGet, kHintGet);
  stopButton_ = Button("StopButton", kTextStop, nullptr);
  saveButton_ = Button("SaveButton", kTextSave, kHintSave);
  printButton_ = Button("PrintButton", kTextPrint, kHintPrint);
  csvButton_ = Button("CsvButton", kTextSaveCsv, kHintSaveCsv);
  clearButton_ = Button("ClearButton", kTextClear, kHintClear);
  infoButton_ = Button("InfoButton", kTextInfo, kHintInfo);
  exitButton_ = Button("ExitButton", kTextExit, kHintExit);
  stopButton_->setEnabled(false);

  auto* top = new QHBoxLayout;
  top->addWidget(choice);
  top->addWidget(journalList_, 1);
  for (QPushButton* b : {getButton_, stopButton_, saveButton_, printButton_, csvButton_, clearButton_, infoButton_,
                         exitButton_})
    top->addWidget(b);

  auto makeView = [this](const char* name) {
    auto* view = new QTableView;
    view->setObjectName(QLatin1String(name));
    view->setModel(model_);
    view->verticalHeader()->hide();
    // Fixed row heights: the view never measures the rows it does not draw.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus 4 pixels. With fixed sections, large models scroll
    // without measuring each row.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    // A click on a header sorts by that column (a third click: the read order).
    view->horizontalHeader()->setSortIndicatorClearable(true);
    // Section -1 means that no column is sorted, so rows start in the order they were read.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    return view;
  };
  listView_ = makeView("ListBoxData");
  gridView_ = makeView("JornalGrid");
  gridView_->hide();

  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("ProgressBar"));
  // A 0..1 range at value 0 shows an empty bar until the first batch with a known total arrives.
  progress_->setRange(0, 1);
  progress_->setValue(0);

  infoBox_ = new QGroupBox;
  infoBox_->setObjectName(QStringLiteral("InfoMBox"));
  auto* form = new QFormLayout(infoBox_);
  const std::pair<const char*, const char*> rows[] = {
      {"RecordCount", kCaptionRecordCount}, {"RecordMax", kCaptionRecordMax}, {"RecordSize", kCaptionRecordSize},
      {"MSize", kCaptionSize},              {"MCode", kCaptionCode},           {"MClear", kCaptionClear},
      {"LabelTime", kCaptionTime}};
  // Each value label is found again by its object name in FillInfo, so these names must match the
  // ones used there.
  for (const auto& [name, caption] : rows) form->addRow(Utf8(caption), Label(infoBox_, name));
  auto* framesCaption = Label(infoBox_, "FramesTimeLabel");
  auto* periodCaption = Label(infoBox_, "TimePeriodLabel");
  // These two captions are blank labels here because FillInfo sets their text from the journal
  // information.
  form->addRow(framesCaption, Label(infoBox_, "FramesTime"));
  form->addRow(periodCaption, Label(infoBox_, "TimePeriod"));
  auto* infoClose = Button("InfoCloseButton", kTextClose, nullptr);
  form->addRow(infoClose);
  infoBox_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(listView_, 1);
  layout->addWidget(gridView_, 1);
  layout->addWidget(infoBox_, 1);
  layout->addWidget(progress_);

  flushTimer_ = new QTimer(this);
  // The timer is single-shot and is only started when it is not already active. Batches that
  // arrive within kFlushMs of the first therefore share one flush.
  flushTimer_->setSingleShot(true);
  flushTimer_->setInterval(kFlushMs);
  connect(flushTimer_, &QTimer::timeout, this, &TfmMagView::FlushPending);

  connect(journalList_, &QComboBox::currentIndexChanged, this, &TfmMagView::JournalChanged);
  connect(getButton_, &QPushButton::clicked, this, &TfmMagView::ReadJournal);
  connect(stopButton_, &QPushButton::clicked, this, &TfmMagView::StopReading);
  connect(saveButton_, &QPushButton::clicked, this, [this] { OutputReport(TReportWriter::kSave); });
  connect(printButton_, &QPushButton::clicked, this, [this] { OutputReport(2); });
  connect(csvButton_, &QPushButton::clicked, this, &TfmMagView::SaveCsv);
  connect(clearButton_, &QPushButton::clicked, this, &TfmMagView::ClearJournal);
  connect(infoButton_, &QPushButton::clicked, this, &TfmMagView::ShowInfo);
  connect(infoClose, &QPushButton::clicked, this, &TfmMagView::HideInfo);
  connect(exitButton_, &QPushButton::clicked, this, &TfmMagView::close);
}

TfmMagView::~TfmMagView() = default;

bool TfmMagView::Prepare(int32_t channel, int address, const TSensorType& identity, int code) {
  // The journal list is refused while a read, an information read or a clear is still using the
  // reader.
  if (worker_.Running()) return false;
  reader_.SetSummerTimeCorrection(settings::AllowWinterSummerTimestampCorrection.Read() != 0);
  reader_.Open(channel, address, identity);
  HideInfo();
  // Blocks currentIndexChanged while the list is rebuilt, so that JournalChanged runs exactly once
  // below. Without the blocker it would also run for the intermediate indexes.
  const QSignalBlocker block(journalList_);
  journalList_->clear();
  for (int code : reader_.Codes()) journalList_->addItem(Utf8(JournalListName(code)), code);
  if (journalList_->count() == 0) return false;
  // findData returns -1 for a code the device does not keep, and max turns that into 0, the first
  // journal. For example, codes {3, 7} with code 5 select index 0.
  const int index = std::max(0, journalList_->findData(code));
  journalList_->setCurrentIndex(index);
  JournalChanged(index);
  return true;
}

bool TfmMagView::OpenForDevice(int32_t channel, int address, const TSensorType& identity, int code) {
  if (!Prepare(channel, address, identity, code)) return false;
  PlaceOverMain(this, TPlacement::Standard);
  journalList_->setFocus();
  exec();
  return true;
}

bool TfmMagView::OpenInfoForDevice(int32_t channel, int address, const TSensorType& identity, int code) {
  if (!Prepare(channel, address, identity, code)) return false;
  PlaceOverMain(this, TPlacement::Standard);
  // The journal's information is being read on the worker; the panel follows it.
  infoWanted_ = true;
  if (!worker_.Running()) ShowWantedInfo();
  exec();
  return true;
}

void TfmMagView::ShowWantedInfo() {
  if (!infoWanted_) return;
  // The flag is cleared before ShowInfo, so one request opens the panel at most once.
  infoWanted_ = false;
  ShowInfo();
}

bool TfmMagView::SelectJournal(int code) {
  const int index = journalList_->findData(code);
  // The index is only changed when the device keeps the journal and the worker is idle. The change
  // itself reaches JournalChanged through currentIndexChanged.
  if (index < 0 || worker_.Running()) return false;
  journalList_->setCurrentIndex(index);
  return true;
}

// The profiles journal is shown in the grid. Every other journal is shown in the list.
QTableView* TfmMagView::View() const { return code_ == kJournalProfiles ? gridView_ : listView_; }

void TfmMagView::JournalChanged(int index) {
  if (index < 0) return;
  model_->Clear();
  // Sorting is reset on both views, so the new journal's rows appear in read order.
  for (QTableView* view : {listView_, gridView_}) view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  code_ = journalList_->itemData(index).toInt();
  setWindowTitle(JournalName(code_));
  // Clearing is allowed provisionally here. ReadInfo's finish handler narrows it once the journal
  // information is known.
  clearAllowed_ = true;
  UpdateClear();
  PrepareColumns();
  ReadInfo();
}

void TfmMagView::PrepareColumns() {
  const auto columns = reader_.Columns(code_, listView_->viewport()->width());
  QStringList headers;
  for (const auto& h : columns.headers) headers << Utf8(h);
  model_->SetHeaders(headers);
  QTableView* view = View();
  // Neither view is shown while the information panel is up. HideInfo brings the right one back
  // later.
  listView_->setVisible(view == listView_ && !infoBox_->isVisible());
  gridView_->setVisible(view == gridView_ && !infoBox_->isVisible());
  columnWidths_ = columns.widths;
  for (int c = 0; c < static_cast<int>(columns.widths.size()); ++c) {
    const int width = columns.widths[static_cast<size_t>(c)];
    // A width of 0 or less hides the column. Such columns keep that state until the next column
    // layout.
    view->setColumnHidden(c, width <= 0);
    if (width > 0) view->setColumnWidth(c, width);
  }
}

void TfmMagView::WidenColumns() {
  // At least the given width, wider where the rows on view or the header
  // need it (the system font may be wider than the one the widths were made for).
  QTableView* view = View();
  for (int c = 0; c < static_cast<int>(columnWidths_.size()) && c < model_->columnCount(); ++c) {
    const int given = columnWidths_[static_cast<size_t>(c)];
    if (given <= 0) continue;
    // sizeHintForColumn is called through QAbstractItemView, where it is public. For example, a
    // given width of 80 where the rows need 95 and the header needs 70 becomes 95.
    const int needed = std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c), view->horizontalHeader()->sectionSizeHint(c));
    view->setColumnWidth(c, std::max(given, needed));
  }
}

void TfmMagView::ReadInfo() {
  // On the worker: the window stays responsive while the device answers.
  auto info = std::make_shared<std::optional<TMagazineInfoEx>>();
  // The code is copied on the GUI thread because the job must not read code_ while the user
  // changes journals.
  const int code = code_;
  SetBusy(true);
  worker_.SetActivity({});
  const bool started = worker_.Start(
      [this, code, info](TWorkerContext&) {
        TMagazineInfoEx read{};
        if (reader_.ReadInfo(code, read)) *info = read;
      },
      [this, info] {
        info_ = *info;
        if (*info) clearAllowed_ = JournalClearAllowed(**info);
        SetBusy(false);
        // The panel opens after this job has handed over, so ShowInfo's Running check does not
        // refuse it.
        if (infoWanted_) QTimer::singleShot(0, this, &TfmMagView::ShowWantedInfo);  // after this job has handed over
      });
  // When the job could not start, the controls are released here, because no finish handler will
  // run.
  if (!started) SetBusy(false);
}

// Unlike SetBusy, this only touches the Clear button. It checks the worker itself rather than
// taking a busy flag.
void TfmMagView::UpdateClear() { clearButton_->setEnabled(clearAllowed_ && !worker_.Running()); }

void TfmMagView::SetBusy(bool busy) {
  for (QWidget* w : std::initializer_list<QWidget*>{getButton_, saveButton_, printButton_, csvButton_, infoButton_,
                                                    exitButton_, journalList_})
    w->setEnabled(!busy);
  // No sorting while records arrive; enabled again, the grid sorts by the
  // column chosen before. Only the view in use sorts the model they share.
  for (QTableView* view : {listView_, gridView_}) view->setSortingEnabled(!busy && view == View());
  stopButton_->setEnabled(busy);
  clearButton_->setEnabled(!busy && clearAllowed_);
}

void TfmMagView::ReadJournal() {
  if (worker_.Running()) return;
  HideInfo();
  model_->Clear();
  lines_.clear();
  pendingRows_.clear();
  // Both the buffered rows and the progress from any earlier read are dropped, so the first flush
  // of this read starts from zero.
  pendingRead_ = pendingTotal_ = 0;
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setFormat(QString());
  progress_->setTextVisible(true);
  readClock_.start();
  SetBusy(true);
  // The journal name replaces each "%s" in the activity text.
  worker_.SetActivity(Utf8(kTextReading).replace(QStringLiteral("%s"), JournalName(code_)));
  const int code = code_;
  // The viewport width is captured on the GUI thread. The worker then uses that value to size the
  // columns without touching widgets.
  const int listWidth = listView_->viewport()->width();
  auto result = std::make_shared<TJournalReadResult>();
  const bool started = worker_.Start(
      [this, code, listWidth, result](TWorkerContext& context) {
        // When the read cannot be prepared, the job ends and ReadEnded reports whatever
        // PrepareRead left in the result.
        if (!reader_.PrepareRead(code, *result)) return;
        const auto columns = reader_.Columns(code, listWidth);
        // The column layout is applied on the GUI thread before any batch is posted. The flushed
        // rows then land in columns that already exist.
        context.Post([this, columns] {
          QStringList headers;
          for (const auto& h : columns.headers) headers << Utf8(h);
          model_->SetHeaders(headers);
          columnWidths_ = columns.widths;
          for (int c = 0; c < static_cast<int>(columns.widths.size()); ++c) {
            const int width = columns.widths[static_cast<size_t>(c)];
            View()->setColumnHidden(c, width <= 0);
            if (width > 0) View()->setColumnWidth(c, width);
          }
        });
        reader_.ReadRecords(
            code, [&context] { return context.Stopped(); },
            [this, &context](TJournalOutput&& out, uint32_t read, uint32_t total) {
              // The formatted lines are copied before Rows receives the batch by move. The report
              // keeps these lines while the grid receives the rows.
              auto lines = std::make_shared<std::vector<std::string>>(out.lines);
              auto rows = std::make_shared<std::vector<std::vector<std::string>>>(Rows(std::move(out)));
              context.Post([this, lines, rows, read, total] {
                lines_.insert(lines_.end(), lines->begin(), lines->end());
                pendingRows_.insert(pendingRows_.end(), std::make_move_iterator(rows->begin()),
                                    std::make_move_iterator(rows->end()));
                pendingRead_ = read;
                pendingTotal_ = total;
                // Only the first batch after a flush starts the timer. Later batches simply add to
                // the pending rows and overwrite the progress.
                if (!flushTimer_->isActive()) flushTimer_->start();
              });
            },
            *result);
      },
      [this, result] { ReadEnded(*result); });
  if (!started) SetBusy(false);
}

void TfmMagView::FlushPending() {
  flushTimer_->stop();
  // Records whether this flush is the first one to put rows into an empty model. Only then are the
  // columns widened to fit the content.
  const bool first = model_->rowCount() == 0 && !pendingRows_.empty();
  if (!pendingRows_.empty()) model_->AppendRows(pendingRows_);
  pendingRows_.clear();
  if (first) WidenColumns();
  // A total of 0 means the size is not yet known, and the bar is left as it is.
  if (pendingTotal_) {
    progress_->setRange(0, static_cast<int>(pendingTotal_));
    progress_->setValue(static_cast<int>(pendingRead_));
    // The elapsed time is passed in seconds, which ReadProgressText uses for its rate.
    progress_->setFormat(ReadProgressText(pendingRead_, pendingTotal_, readClock_.elapsed() / 1000.0));
  }
}

void TfmMagView::StopReading() {
  if (worker_.Running()) worker_.Stop();
}

void TfmMagView::ReadEnded(const TJournalReadResult& result) {
  // Rows still waiting for the timer are flushed first, so the final widening and the totals cover
  // every record.
  FlushPending();
  WidenColumns();
  SetBusy(false);
  ShowOutcome(result.outcome);
  if (result.ok) {
    info_ = result.info;
    clearAllowed_ = JournalClearAllowed(result.info);
  }
  UpdateClear();
  ShowReadEnd(result);
  // The signal is emitted last, after the rows are in the model and the controls have been
  // released.
  emit ReadFinished();
}

void TfmMagView::ShowReadEnd(const TJournalReadResult& result) {
  // What was read of how many: a stopped or failed read never shows a full bar.
  uint32_t total = pendingTotal_;
  if (total == 0 && info_) {
    // The records the journal holds: all it can once it has wrapped (bit 15).
    const uint32_t count = LoadLe16(&info_->raw[0]), maxWord = LoadLe16(&info_->raw[2]);
    // For example, with count 120 and maxWord 0x8200, bit 15 is set, so the total is 0x0200, which
    // is 512. Without bit 15 the total is 120.
    total = (maxWord & 0x8000) ? (maxWord & 0x7FFF) : count;
  }
  // The total is never below the records actually read. A complete read makes the total equal to
  // the records, so the bar fills exactly.
  total = std::max(total, result.records);
  const TReadEnd end = result.ok ? TReadEnd::Whole : result.stopped ? TReadEnd::Stopped : TReadEnd::Failed;
  if (end == TReadEnd::Whole) total = result.records;
  // The maximum is at least 1, so an empty read does not produce a 0..0 range.
  progress_->setRange(0, static_cast<int>(std::max<uint32_t>(total, 1)));
  progress_->setValue(end == TReadEnd::Whole ? progress_->maximum() : static_cast<int>(result.records));
  progress_->setFormat(ReadEndText(result.records, total, end));
}

void TfmMagView::OutputReport(int mode) {
  if (worker_.Running()) return;
  Messages().ShowActivity(Utf8(kTextMakingReport));
  TReportWriter report;
  report.AddLine(JournalName(code_) + Utf8(kTextReportAddress) + HexText(reader_.Address(), 4));
  report.AddLine(QStringLiteral(" "));
  if (code_ == kJournalProfiles) {
    // In the order the rows were read, however the grid is sorted.
    for (int row : model_->RowsInReadOrder()) {
      QString line;
      for (const std::string& cell : model_->RowCells(row)) line += Utf8(cell) + QLatin1Char(';');
      report.AddLine(line);
    }
  } else {
    // The other journals are reported as the formatted lines collected in lines_, not from the
    // model's cells.
    for (const std::string& line : lines_) report.AddLine(Utf8(line));
  }
  report.AddLine(QStringLiteral(" "));
  report.Output(mode);
  Messages().HideActivity();
}

bool TfmMagView::SaveCsv() {
  if (worker_.Running()) return false;
  const QString path = Messages().AskSaveFileName(Utf8(kHintSaveCsv), QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty()) return false;
  // The grid's shown columns, in their order.
  std::vector<int> shown;
  std::vector<std::string> headers;
  for (int c = 0; c < model_->columnCount(); ++c) {
    // Columns hidden in the current view are left out. The headers and each row's cells therefore
    // stay aligned by the same index list.
    if (View()->isColumnHidden(c)) continue;
    shown.push_back(c);
    headers.push_back(model_->Headers()[c].toStdString());
  }
  std::vector<std::vector<std::string>> rows;
  rows.reserve(static_cast<size_t>(model_->rowCount()));
  for (int r = 0; r < model_->rowCount(); ++r) {
    const auto cells = model_->RowCells(r);
    std::vector<std::string> row;
    for (int c : shown) row.push_back(cells[static_cast<size_t>(c)]);
    rows.push_back(std::move(row));
  }
  TJournalCsvOptions options;
  options.byteOrderMark = settings::JournalCsvBom.Read() != 0;
  const std::string csv = JournalCsv(headers, rows, options);
  // QSaveFile writes to a temporary file and replaces the target only on commit. A short write or
  // a failed commit leaves an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(csv.data(), static_cast<qint64>(csv.size())) !=
                                              static_cast<qint64>(csv.size()) ||
      !file.commit())
    return Messages().ShowError(QStringLiteral("Файл не записан"));
  return true;
}

void TfmMagView::ClearJournal() {
  // The user confirms first through AskClearJournal, and the password is asked for only after
  // that.
  if (worker_.Running() || !AskClearJournal()) return;
  TTextQuestion question;
  question.caption = Utf8(kTextClear);
  question.label = Utf8(kTextAskPassword);
  question.inputKind = kInputUnsigned;
  question.password = true;
  const std::optional<QString> answer = Messages().AskText(question);
  if (!answer) return;
  bool numeric = false;
  // toUInt fails on empty text, on non-digits and on values above the uint32_t range. Each of
  // these signals bad input, and nothing is sent to the device.
  const uint32_t password = answer->toUInt(&numeric);
  if (!numeric) {
    Messages().SignalBadInput();
    return;
  }
  SetBusy(true);
  worker_.SetActivity({});
  const int code = code_;
  auto cleared = std::make_shared<TEngineOutcome>();
  const bool started = worker_.Start([this, code, password, cleared](TWorkerContext&) {
    *cleared = reader_.Clear(code, password);
  }, [this, cleared] {
    SetBusy(false);
    ShowOutcome(*cleared);
    // A failed clear leaves the records on screen. A successful one empties the model and lines_
    // and then re-reads the information.
    if (!cleared->ok) return;
    model_->Clear();
    lines_.clear();
    // ReadInfo starts a new worker job, so it runs after this job has handed over. Otherwise its
    // Start would find the worker still busy.
    QTimer::singleShot(0, this, &TfmMagView::ReadInfo);  // after this job has handed over
  });
  if (!started) SetBusy(false);
}

void TfmMagView::ShowInfo() {
  if (worker_.Running()) return;
  auto info = std::make_shared<std::optional<TMagazineInfoEx>>();
  auto outcome = std::make_shared<TEngineOutcome>();
  const int code = code_;
  SetBusy(true);
  worker_.SetActivity({});
  const bool started = worker_.Start(
      [this, code, info, outcome](TWorkerContext&) { *outcome = reader_.ReadInformation(code, *info); },
      [this, info, outcome] {
        SetBusy(false);
        ShowOutcome(*outcome);
        // The outcome is shown even on success. The panel opens only when the information was
        // actually read.
        if (*info) FillInfo(**info);
      });
  if (!started) SetBusy(false);
}

void TfmMagView::FillInfo(const TMagazineInfoEx& info) {
  info_ = info;
  setWindowTitle(JournalName(code_));
  const TJournalInfoTexts t = JournalInfoTexts(code_, info, reader_.SlicePeriodMinutes());
  const std::pair<const char*, const std::string*> values[] = {
      {"RecordCount", &t.recordCount}, {"RecordMax", &t.recordMax},         {"RecordSize", &t.recordSize},
      {"MSize", &t.size},              {"MCode", &t.code},                  {"MClear", &t.clearMethod},
      {"LabelTime", &t.time},          {"FramesTimeLabel", &t.capacityCaption}, {"FramesTime", &t.capacity},
      {"TimePeriodLabel", &t.periodCaption}, {"TimePeriod", &t.period}};
  for (const auto& [name, value] : values)
    if (auto* label = infoBox_->findChild<QLabel*>(QLatin1String(name))) label->setText(Utf8(*value));
  listView_->hide();
  gridView_->hide();
  infoBox_->show();
  // Every button, including Exit, stays disabled while the panel is shown, and only the panel's
  // Close button is live. HideInfo re-enables the controls through SetBusy(false).
  for (QWidget* w : std::initializer_list<QWidget*>{getButton_, saveButton_, printButton_, csvButton_, clearButton_,
                                                    infoButton_, exitButton_, journalList_})
    w->setEnabled(false);
}

void TfmMagView::HideInfo() {
  // Returning early when the panel is already hidden keeps Prepare and ReadJournal from calling
  // SetBusy(false) while a job may be running.
  if (!infoBox_->isVisible()) return;
  infoBox_->hide();
  View()->show();
  SetBusy(false);
}

void TfmMagView::closeEvent(QCloseEvent* event) {
  if (worker_.Running()) {  // the read must end first (Stop)
    // Ignoring the event keeps the window open while a job is running. The user has to press Stop
    // first.
    event->ignore();
    return;
  }
  model_->Clear();
  lines_.clear();
  HideInfo();
  QDialog::closeEvent(event);
}

void TfmMagView::reject() {
  // Escape reaches reject, so it is refused while a job is running, in the same way as closing.
  if (worker_.Running()) return;
  model_->Clear();
  lines_.clear();
  HideInfo();
  QDialog::reject();
}

}  // namespace morvell
