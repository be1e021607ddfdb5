// The configuration and test windows opened from a module window: a dialog
// placed by the standard rule, whose sequences run on its own worker.
#pragma once

#include "modules/moduleoperations.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace morvell {

class TModuleDialog : public QDialog {
  Q_OBJECT

 public:
  TWorker& Worker() { return operations_.Worker(); }

 protected:
  explicit TModuleDialog(QWidget* parent);

  // The sequence on the worker: `disable` is disabled meanwhile, the
  // outcome's messages are shown, then `done` runs here.
  void Run(QPushButton* disable, TModuleOperations::TJob job, std::function<void(const TEngineOutcome&)> done = {});
  // For opening only: runs `job` and waits for it.
  TEngineOutcome RunAndWait(TModuleOperations::TJob job);

  void done(int result) override;

  static QPushButton* Button(const QString& name, const char* caption, QWidget* parent, const char* hint = nullptr);
  static QLineEdit* Edit(const QString& name, QWidget* parent);
  // The edit's number truncated toward zero, taken into low..high.
  static long long Field(const QLineEdit* edit, long long low, long long high);

 private:
  TModuleOperations operations_;
};

}  // namespace morvell
