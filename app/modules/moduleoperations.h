// A module window's device sequences on its own worker: one at a time, the
// button that started it disabled meanwhile, the outcome's messages shown
// when it has ended.
#pragma once

#include "core/worker.h"
#include "modules/moduleoutcome.h"

#include <functional>

class QPushButton;

namespace morvell {

class TModuleOperations {
 public:
  using TJob = std::function<TEngineOutcome(const TEngineContext&)>;

  // `job` on the worker: `disable` is disabled meanwhile, the outcome's
  // messages are shown, then `done` runs on the main thread.
  void Run(QPushButton* disable, TJob job, std::function<void(const TEngineOutcome&)> done = {});
  // For opening only: runs `job` and waits for it.
  TEngineOutcome RunAndWait(TJob job);
  // Stops a running sequence and waits for its end.
  void StopAndWait();

  TWorker& Worker() { return worker_; }
  bool Running() const { return worker_.Running(); }

 private:
  TWorker worker_;
};

}  // namespace morvell
