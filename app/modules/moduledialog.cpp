#include "modules/moduledialog.h"

#include "core/messageservice.h"
#include "core/placement.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace morvell {

TModuleDialog::TModuleDialog(QWidget* parent) : QDialog(parent) { KeepPlaced(this, TPlacement::Standard); }

TModuleSteps TModuleDialog::StepsOf(TWorkerContext& context) {
  TModuleSteps steps;
  steps.sleep = [&context](int ms) { return context.Sleep(ms); };
  steps.activity = [&context](const QString& text) { context.Post([text] { Messages().ShowActivity(text); }); };
  steps.hideActivity = [&context] { context.Post([] { Messages().HideActivity(); }); };
  return steps;
}

void TModuleDialog::Run(QPushButton* disable, std::function<TModuleOutcome(const TModuleSteps&)> job,
                        std::function<void(const TModuleOutcome&)> done) {
  if (worker_.Running()) return;
  if (disable) disable->setEnabled(false);
  auto outcome = std::make_shared<TModuleOutcome>();
  const bool started = worker_.Start(
      [this, job, outcome](TWorkerContext& context) { *outcome = job(StepsOf(context)); },
      [outcome, done, disable] {
        if (disable) disable->setEnabled(true);
        ShowOutcome(*outcome);
        if (done) done(*outcome);
      });
  if (!started && disable) disable->setEnabled(true);
}

TModuleOutcome TModuleDialog::RunAndWait(std::function<TModuleOutcome(const TModuleSteps&)> job) {
  auto outcome = std::make_shared<TModuleOutcome>();
  outcome->ok = false;
  if (!worker_.Start([this, job, outcome](TWorkerContext& context) { *outcome = job(StepsOf(context)); }))
    return *outcome;
  worker_.Wait();
  return *outcome;
}

void TModuleDialog::done(int result) {
  if (worker_.Running()) {
    worker_.Stop();
    worker_.Wait();
  }
  QDialog::done(result);
}

QPushButton* TModuleDialog::Button(const QString& name, const char* caption, QWidget* parent, const char* hint) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  if (hint) b->setToolTip(QString::fromUtf8(hint));
  return b;
}

QLineEdit* TModuleDialog::Edit(const QString& name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

long long TModuleDialog::Field(const QLineEdit* edit, long long low, long long high) {
  bool ok = false;
  const double v = edit->text().trimmed().toDouble(&ok);
  return TruncatedField(ok ? v : 0.0, low, high);
}

}  // namespace morvell
