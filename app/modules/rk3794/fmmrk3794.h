// The sensor adjustment window for the maker's frequency, current and
// voltage sensors built on the module family: the mode chooses the expected
// type, the texts and the display rule.
#pragma once

#include "modules/modulewindow.h"
#include "modules/rk3794/rk3794engine.h"
#include "modules/rules/sensordisplay.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace morvell {

class TfmRK3794 : public TModuleWindow {
  Q_OBJECT

 public:
  explicit TfmRK3794(QWidget* parent = nullptr);

  // `mode` 1 frequency, 2 current, 3 voltage sensor.
  bool ShowModule(int32_t channel, int address, int mode);

 protected:
  int ExpectedType() const override;
  bool OpenReads() override;
  void ClearData() override;
  TPass ReadPass() override;
  void ReadingStarted() override;
  int PanelType() const override { return 0; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowData(const TSensorAnswer& answer);

  int mode_ = 1;
  QLabel* model_ = nullptr;
  QLabel* dataLabel_ = nullptr;
  QLabel* range_ = nullptr;
  QLabel* value_ = nullptr;
  QLabel* stage_ = nullptr;
  QLabel* extra_ = nullptr;
  QLabel* message_ = nullptr;
  QLabel* lamp_ = nullptr;
  QRadioButton* start_ = nullptr;
  QRadioButton* end_ = nullptr;
  QPushButton* setRange_ = nullptr;
  QLineEdit* shift_ = nullptr;
  QPushButton* setShift_ = nullptr;
};

}  // namespace morvell
