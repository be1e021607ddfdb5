#include "modules/moduleoperations.h"

#include "core/messageservice.h"

#include <QPushButton>

#include <memory>

namespace morvell {
namespace {

TModuleSteps StepsOf(TWorkerContext& context) {
  TModuleSteps steps;
  steps.sleep = [&context](int ms) { return context.Sleep(ms); };
  steps.activity = [&context](const QString& text) { context.Post([text] { Messages().ShowActivity(text); }); };
  steps.hideActivity = [&context] { context.Post([] { Messages().HideActivity(); }); };
  return steps;
}

}  // namespace

void TModuleOperations::Run(QPushButton* disable, TJob job, std::function<void(const TModuleOutcome&)> done) {
  if (worker_.Running()) return;
  if (disable) disable->setEnabled(false);
  auto outcome = std::make_shared<TModuleOutcome>();
  const bool started = worker_.Start(
      [job, outcome](TWorkerContext& context) { *outcome = job(StepsOf(context)); },
      [outcome, done, disable] {
        if (disable) disable->setEnabled(true);
        ShowOutcome(*outcome);
        if (done) done(*outcome);
      });
  if (!started && disable) disable->setEnabled(true);
}

TModuleOutcome TModuleOperations::RunAndWait(TJob job) {
  auto outcome = std::make_shared<TModuleOutcome>();
  outcome->ok = false;
  if (!worker_.Start([job, outcome](TWorkerContext& context) { *outcome = job(StepsOf(context)); }))
    return *outcome;
  worker_.Wait();
  return *outcome;
}

void TModuleOperations::StopAndWait() {
  if (!worker_.Running()) return;
  worker_.Stop();
  worker_.Wait();
}

}  // namespace morvell
