// TfmPhaseTestArchive: the phase data log of one device, run on the worker.
#pragma once

#include <QDialog>

#include <atomic>

#include "core/worker.h"
#include "io4710.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace morvell {

class TfmPhaseTestArchive : public QDialog {
  Q_OBJECT

 public:
  explicit TfmPhaseTestArchive(QWidget* parent = nullptr);
  bool Open(int32_t channel, int address);

 public slots:
  void reject() override;

 private:
  void StartButtonClick();

  QComboBox* kind_;
  QSpinBox* interval_;
  QSpinBox* runTime_;
  QPushButton* start_;
  QLabel* impulseTime_;
  TWorker worker_;
  std::atomic<bool> stop_{false};
  int32_t channel_ = -1;
  int address_ = 0;
};

}  // namespace morvell
