// The combo test (production): a stream of request frames with random
// command and parameter bytes, sent byte by byte with a set delay, to one
// address or to random ones. The generator stops and is joined when the
// window closes and when the working channel changes.
#pragma once

#include "core/worker.h"
#include "modules/combo/combogenerator.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace morvell {

class TfmmComboTest : public QDialog {
  Q_OBJECT

 public:
  explicit TfmmComboTest(QWidget* parent = nullptr);

  // Shows the window for the channel (modal); returns when it is closed.
  bool ShowTest(int32_t channel);
  bool Generating() const { return generator_.Running(); }
  int FramesSent() const { return frames_; }

 protected:
  void done(int result) override;

 private:
  void StartStop();
  void Stop();

  int32_t channel_ = -1;
  QLineEdit* delay_ = nullptr;
  QLineEdit* address_ = nullptr;
  QCheckBox* random_ = nullptr;
  QPushButton* start_ = nullptr;
  QTimer* channelWatch_ = nullptr;
  TWorker generator_;
  int frames_ = 0;
};

}  // namespace morvell
