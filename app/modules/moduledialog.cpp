/*
 * TModuleDialog forwards its sequence calls to a TModuleOperations member, and closing stops a
 * running sequence and waits for it before QDialog::done. Button and Edit forward to the shared
 * module control factories, and Field applies TruncatedField to the edit's text.
 */
#include "modules/moduledialog.h"

#include "modules/modulecontrols.h"
#include "ui/placement.h"

#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace morvell {

TModuleDialog::TModuleDialog(QWidget* parent) : QDialog(parent) { KeepPlaced(this, TPlacement::Standard); }

void TModuleDialog::Run(QPushButton* disable, TModuleOperations::TJob job,
                        std::function<void(const TEngineOutcome&)> done) {
  operations_.Run(disable, std::move(job), std::move(done));
}

TEngineOutcome TModuleDialog::RunAndWait(TModuleOperations::TJob job) { return operations_.RunAndWait(std::move(job)); }

void TModuleDialog::done(int result) {
  operations_.StopAndWait();
  QDialog::done(result);
}

QPushButton* TModuleDialog::Button(const QString& name, const char* caption, QWidget* parent, const char* hint) {
  return ModuleButton(name, caption, parent, hint);
}

QLineEdit* TModuleDialog::Edit(const QString& name, QWidget* parent) { return ModuleEdit(name, parent); }

// Unparseable text is taken as 0 before clamping, so an empty edit with low 1 gives 1, and "7.9"
// in 0..10 gives 7.
long long TModuleDialog::Field(const QLineEdit* edit, long long low, long long high) {
  bool ok = false;
  const double v = edit->text().trimmed().toDouble(&ok);
  return TruncatedField(ok ? v : 0.0, low, high);
}

}  // namespace morvell
