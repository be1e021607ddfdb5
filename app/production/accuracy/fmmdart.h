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
  // Shows the window modally and finds two devices on its worker (the
  // activity text shown, the reading button disabled), then opens their
  // channels; a failed search closes the window. False when no two devices
  // were found or their channels could not be opened.
  bool Open();
  // The same with the two devices given (tests, and callers that found them).
  bool OpenWith(const TFoundDevice& first, const TFoundDevice& second);

 public slots:
  void reject() override;

 private:
  void RunButtonClick();
  // Opens both devices' channels and names them; false (nothing open) on failure.
  bool OpenChannels(const TFoundDevice& first, const TFoundDevice& second);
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
  bool closing_ = false;  // closed by the user while the search runs
};

}  // namespace morvell
