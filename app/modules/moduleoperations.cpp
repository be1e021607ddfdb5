/*
 * Runs one job at a time on a TWorker. The outcome is shared through a shared_ptr between the
 * worker lambda that fills it and the finishing callback that shows it.
 */
#include "modules/moduleoperations.h"

#include "core/messageservice.h"

#include <QPushButton>

#include <memory>

namespace morvell {
void TModuleOperations::Run(QPushButton* disable, TJob job, std::function<void(const TEngineOutcome&)> done) {
  // A call while a job runs is dropped: the button is not touched and done never runs.
  if (worker_.Running()) return;
  if (disable) disable->setEnabled(false);
  auto outcome = std::make_shared<TEngineOutcome>();
  const bool started = worker_.Start(
      [job, outcome](TWorkerContext& context) { *outcome = job(WorkerEngineContext(context)); },
      [outcome, done, disable] {
        if (disable) disable->setEnabled(true);
        ShowOutcome(*outcome);
        if (done) done(*outcome);
      });
  // A refused start re-enables the button here.
  if (!started && disable) disable->setEnabled(true);
}

TEngineOutcome TModuleOperations::RunAndWait(TJob job) {
  auto outcome = std::make_shared<TEngineOutcome>();
  // Returned as it is when the worker refuses to start, so a refused start reads as failed.
  outcome->ok = false;
  if (!worker_.Start([job, outcome](TWorkerContext& context) { *outcome = job(WorkerEngineContext(context)); }))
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
