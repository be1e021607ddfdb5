// A progress bar on stderr for long work, drawn only when stderr is a
// terminal; messages clear it first.
#pragma once

#include <ostream>
#include <string>

namespace morvell::cli {

class ProgressBar {
 public:
  ProgressBar(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}
  ~ProgressBar() { Clear(); }

  // Starts a bar of `total` steps.
  void Start(long total);
  // Marks `done` steps and says what is being done.
  void Show(long done, const std::string& what);
  // Takes the bar off the screen.
  void Clear();
  bool Drawn() const { return drawn_; }

 private:
  std::ostream& err_;
  bool terminal_;
  bool drawn_ = false;
  long total_ = 0;
};

}  // namespace morvell::cli
