// TfmmAvVal: 32 readings of a device averaged per phase, saved or printed.
#pragma once

#include <QDialog>

#include <array>
#include <atomic>

#include "core/worker.h"
#include "io4710.h"
#include "production/accuracy/accuracyrules.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace morvell {

class TfmmAvVal : public QDialog {
  Q_OBJECT

 public:
  explicit TfmmAvVal(QWidget* parent = nullptr);
  bool Open(int32_t channel, int address);

 public slots:
  void reject() override;

 private:
  void ButtonGetDataClick();
  void Output(int mode);
  void SetButtons(bool enabled);

  std::array<QLabel*, 12> values_{};  // current, voltage, active, reactive; A, B, C each
  QProgressBar* progress_;
  QLabel* counter_;
  QPushButton *get_, *save_, *print_, *exit_;
  TWorker worker_;
  std::atomic<bool> stop_{false};
  int32_t channel_ = -1;
  int address_ = 0;
  TSensorType identity_{};
  TAveragedTexts texts_;
  bool haveValues_ = false;
};

}  // namespace morvell
