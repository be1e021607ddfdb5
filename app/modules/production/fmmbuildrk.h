// TfmBuildRK ("Подстройка модулей УСО"): a new module on the working
// channel gets its working address, its hardware version and serial number
// and the default configuration of its type; the RK3742 its clock
// correction. "Подстройка" first checks the type (and arms the window),
// then runs the item's production sequence; "Найти" looks for the module
// by speed and address. Every sequence runs on the window's worker with
// its activity text; the window does not close under a production sequence.
#pragma once

#include "core/worker.h"
#include "modules/production/buildrkengine.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace morvell {

class TfmBuildRK : public QDialog {
  Q_OBJECT

 public:
  explicit TfmBuildRK(QWidget* parent = nullptr);
  ~TfmBuildRK() override;

  // Takes channel A and shows the window modally; false when it was open already.
  bool Open();

  bool Armed() const { return armed_; }
  TWorker& Worker() { return worker_; }

 protected:
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class TJob { None, Check, Production, Search, Clock };

  void BuildLayout();
  int ItemType() const;
  void ItemChanged(int index);
  void Reset();
  void SetArmed(bool armed);
  void SetBusy(bool busy);
  bool RequireChannel();
  bool Start(TJob kind, std::function<void(TWorkerContext&)> job, std::function<void()> done);
  void ShowFound(const TBuildRkFound& found);

  void BuildClick();
  void CheckType();
  void Produce();
  void FindClick();
  void ClockClick();

  int32_t channel_ = -1;
  int workingAddress_ = 0;
  bool armed_ = false;
  std::optional<TBuildRkFound> found_;
  TWorker worker_;
  TJob job_ = TJob::None;

  QComboBox* list_ = nullptr;
  QLabel* typeName_ = nullptr;
  QPushButton* buildButton_ = nullptr;
  QPushButton* findButton_ = nullptr;
  QPushButton* clockButton_ = nullptr;
  QGroupBox* clockGroup_ = nullptr;
  QLineEdit* activeEdit_ = nullptr;
  QLineEdit* passiveEdit_ = nullptr;
  QLabel* oldAddress_ = nullptr;
  QLabel* newAddress_ = nullptr;
  QLabel* typeLabel_ = nullptr;
  QLabel* addressLamp_ = nullptr;
  QLabel* typeLamp_ = nullptr;
  QLabel* configLamp_ = nullptr;
  QSpinBox* hardwareEdit_ = nullptr;
  QSpinBox* serialEdit_ = nullptr;
};

}  // namespace morvell
