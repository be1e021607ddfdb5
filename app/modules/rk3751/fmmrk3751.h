// The display window: the two lines shown on the module and in the preview,
// clearing, blinking, the brightness, and a clock shown on the module.
#pragma once

#include "modules/modulewindow.h"
#include "modules/rk3751/rk3751engine.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace morvell {

class TSegmentPreview;

class TfmRK3751 : public TModuleWindow {
  Q_OBJECT

 public:
  explicit TfmRK3751(QWidget* parent = nullptr);

  const TSegmentPreview* Preview() const { return preview_; }

 protected:
  bool OpenReads() override;
  TPass ReadPass() override { return {}; }
  void done(int result) override;

 private:
  void ShowBlinkState();
  void ToggleClock();

  QLineEdit* upper_ = nullptr;
  QLineEdit* lower_ = nullptr;
  QPushButton* show_ = nullptr;
  QPushButton* clockButton_ = nullptr;
  QPushButton* erase_ = nullptr;
  QPushButton* blink_ = nullptr;
  QScrollBar* brightness_ = nullptr;
  QLabel* brightnessLabel_ = nullptr;
  QPushButton* setBrightness_ = nullptr;
  TSegmentPreview* preview_ = nullptr;
  TWorker clock_;
  bool blinking_ = false;
};

}  // namespace morvell
