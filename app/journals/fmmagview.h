// The archive viewer: the journals a transducer or module keeps, a journal's
// information panel, its records read on the worker into a grid (with a
// progress bar and Stop), the report saved or printed, the CSV export and
// clearing. Layout and events only; the device work is TJournalReader's.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <optional>
#include <string>
#include <vector>

#include "core/worker.h"
#include "journalreader.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class QGroupBox;

namespace morvell {

class TJournalTableModel;
class TWindowRegistry;

class TfmMagView : public QDialog {
  Q_OBJECT

 public:
  explicit TfmMagView(QWidget* parent = nullptr);
  ~TfmMagView() override;

  // Prepares the window for the device (the journal `code` chosen, else the
  // first) and shows it modally; false when the preparation failed (the
  // older journal window is the caller's fallback).
  bool OpenForDevice(int32_t channel, int address, const TSensorType& identity, int code = 0);
  // Prepares the window with the journal `code` chosen (the first when the
  // device does not keep it) and shows it modally with that journal's
  // information panel, once the information has been read.
  bool OpenInfoForDevice(int32_t channel, int address, const TSensorType& identity, int code);
  // The preparation alone: journal list (the journal `code` chosen, else the
  // first), columns, information; false when the device's journals cannot be shown.
  bool Prepare(int32_t channel, int address, const TSensorType& identity, int code = 0);
  // Selects a journal by its code; false when the device does not keep it.
  bool SelectJournal(int code);

  int Code() const { return code_; }
  // A read, an information read or a clear runs on the worker.
  bool Reading() const { return worker_.Running(); }
  TJournalTableModel& Model() const { return *model_; }
  const TJournalReader& Reader() const { return reader_; }

  // The buttons' actions (also reachable by the buttons).
  void ReadJournal();
  void StopReading();
  void OutputReport(int mode);  // TReportWriter::kSave or print
  bool SaveCsv();
  void ClearJournal();
  void ShowInfo();
  void HideInfo();

 signals:
  // After a read has ended and its records are in the grid.
  void ReadFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void JournalChanged(int index);
  void PrepareColumns();
  // Each shown column at least its given width, widened to what it shows.
  void WidenColumns();
  void ReadInfo();
  void ShowWantedInfo();
  void FillInfo(const TMagazineInfoEx& info);
  void UpdateClear();
  void SetBusy(bool busy);
  void ReadEnded(const TJournalReadResult& result);
  void ShowReadEnd(const TJournalReadResult& result);
  // The rows and progress of the batches that came since the last flush,
  // handed to the grid at most every kFlushMs: the window repaints a few
  // times a second however fast the chunks come.
  void FlushPending();
  QTableView* View() const;

  TJournalReader reader_;
  TWorker worker_;
  TJournalTableModel* model_ = nullptr;
  int code_ = 0;
  std::optional<TMagazineInfoEx> info_;
  bool clearAllowed_ = false;
  bool infoWanted_ = false;  // the information panel is to follow the information read
  std::vector<std::string> lines_;  // the list lines as formatted, for the report
  std::vector<std::vector<std::string>> pendingRows_;
  uint32_t pendingRead_ = 0, pendingTotal_ = 0;
  QTimer* flushTimer_ = nullptr;
  QElapsedTimer readClock_;
  std::vector<int> columnWidths_;  // the given widths of the present columns (0: hidden)  // since the read began, for its rate

  QComboBox* journalList_ = nullptr;
  QTableView* listView_ = nullptr;
  QTableView* gridView_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* getButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* csvButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QPushButton* infoButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QGroupBox* infoBox_ = nullptr;
};

// Registers "TfmMagView", "TfmMagInfo" and the command "Журналы".
void RegisterJournalWindows(TWindowRegistry& registry);

}  // namespace morvell
