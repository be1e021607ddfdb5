// TfmK: a transducer's coefficient block in editors, a second block beside
// them for comparison; read, written and verified on the worker, saved to
// and loaded from the coefficient file.
#pragma once

#include <QDialog>

#include <array>

#include "production/coefficients/coefficientblock.h"
#include "core/worker.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace morvell {

class TfmK : public QDialog {
  Q_OBJECT

 public:
  explicit TfmK(QWidget* parent = nullptr);

  // Reads the block of the device and shows it modally; false (and its
  // message) when the read failed.
  bool ShowFromDevice(int32_t channel, int address);
  // The adjustment window's view: the new block in the editors, the
  // comparison block in the labels.
  void View(int32_t channel, int address, const TCoefficientBlock& block, const TCoefficientBlock& comparison);

  TCoefficientBlock EditedBlock() const;
  void ShowBlocks(const TCoefficientBlock& edited, const TCoefficientBlock& compared);

 public slots:
  void reject() override;

 private:
  void ReadButtonClick();
  void SaveButtonClick();
  void ReadFileButtonClick();
  void WriteFileButtonClick();
  QString FilePath(bool forSaving);
  void SetBusy(bool busy);

  // Per word of the block in its order: 15 phase words, frequency, pulse word, pulse byte.
  std::array<QSpinBox*, 18> editors_{};
  std::array<QLabel*, 18> labels_{};
  QCheckBox* selectPath_;
  QList<QPushButton*> buttons_;
  TCoefficientBlock buffer_{};
  TWorker worker_;
  int32_t channel_ = -1;
  int address_ = 0;
};

}  // namespace morvell
