// TfmDART: a reference and a tested transducer read side by side, the tested
// values as a percentage of the reference's.
#pragma once

#include <QDialog>

#include <array>

#include "core/worker.h"
#include "production/accuracy/comparison.h"

class QLabel;
class QPushButton;

namespace morvell {

class TfmDART : public QDialog {
  Q_OBJECT

 public:
  explicit TfmDART(QWidget* parent = nullptr);
  // Finds two devices, opens their channels and shows the window modally.
  bool Open();
  // The same with the two devices given (tests, and callers that found them).
  bool OpenWith(const TFoundDevice& first, const TFoundDevice& second);

 public slots:
  void reject() override;

 private:
  void RunButtonClick();
  void Stop();
  void Show(const TComparisonReading& r);
  void Clear();
  void CloseChannels();

  // Per phase A, B, C and quantity (current, voltage, active, reactive): reference, percent, tested.
  std::array<QLabel*, 12> reference_{}, percent_{}, tested_{};
  QLabel *d1_, *d2_;
  QPushButton* run_;
  TWorker worker_;
  TFoundDevice reference_device_, tested_device_;
  int32_t referenceChannel_ = -1, testedChannel_ = -1;
};

}  // namespace morvell
