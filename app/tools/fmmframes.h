// The frame view: every request and answer on the lines as they pass, with
// time, direction, address, command, verdict and bytes. The library's frame
// listener queues them on the exchanging threads; a timer takes them into the
// table. Listening starts when the window shows and ends when it closes.
#pragma once

#include <QWidget>

#include "frames/framering.h"
#include "io4710/frame_trace.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace morvell {

class TFrameModel;

class TfmFrames : public QWidget {
  Q_OBJECT
 public:
  explicit TfmFrames(QWidget* parent = nullptr);
  ~TfmFrames() override;

  // Takes what the listener queued (the timer does it every 100 ms).
  void TakeQueued();
  TFrameModel* Model() const { return model_; }
  // Writes the shown rows as text lines; false when the file cannot be written.
  bool SaveTo(const QString& path) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  static void OnFrame(void* user, const TFrameRecord* record);
  void Listen(bool on);
  void FilterChanged();
  void FindNext();
  void CopyRows();
  void SaveClick();
  void ShowStatus();

  frames::TFrameQueue queue_;
  TFrameModel* model_;
  QTableView* table_;
  QLineEdit* address_;
  QLineEdit* command_;
  QComboBox* verdict_;
  QLineEdit* find_;
  QCheckBox* pause_;
  QLabel* status_;
  QTimer* timer_;
  bool listening_ = false;
};

}  // namespace morvell
