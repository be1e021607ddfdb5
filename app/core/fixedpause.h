// The fixed pauses the program keeps between device commands ("wait 200 ms
// and read again"). They go through one place so that tests record them
// instead of sleeping.
#pragma once

#include <functional>
#include <vector>

namespace morvell {

// Waits `ms` milliseconds on the calling thread.
void FixedPause(int ms);

// Replaces how pauses are waited and gives back the previous way; an empty
// function goes back to sleeping.
using TPauseFunction = std::function<void(int ms)>;
TPauseFunction SetPauseFunction(TPauseFunction pause);

// Records the pauses of a scope instead of waiting them (tests).
class TRecordedPauses {
 public:
  TRecordedPauses() : previous_(SetPauseFunction([this](int ms) { pauses_.push_back(ms); })) {}
  ~TRecordedPauses() { SetPauseFunction(std::move(previous_)); }
  TRecordedPauses(const TRecordedPauses&) = delete;
  TRecordedPauses& operator=(const TRecordedPauses&) = delete;
  const std::vector<int>& Pauses() const { return pauses_; }
  void Clear() { pauses_.clear(); }

 private:
  std::vector<int> pauses_;
  TPauseFunction previous_;
};

}  // namespace morvell
