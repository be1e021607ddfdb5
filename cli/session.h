// What every command works with: the global options, the output (rows on
// stdout, messages and the progress bar on stderr) and the stop request.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "line.h"
#include "progressbar.h"
#include "rowwriter.h"

namespace morvell::cli {

class Session {
 public:
  Session(std::ostream& out, std::ostream& err, std::function<bool()> stopRequested, bool errIsTerminal,
          Format format, LineSetup line);

  const LineSetup& Line() const { return line_; }
  // How the text format lays the rows out (before the first row).
  void SetTextLayout(TextLayout layout);
  // Writes one row; false when stdout failed: quietly when its reader closed
  // it (OutputClosed), with a message otherwise.
  bool Write(const Row& row);
  bool OutputClosed() const { return outputClosed_; }
  // Writes the rows held back and gives the run's exit status: `status`, or
  // kExitOutputClosed when the reader closed stdout, or kExitDevice when
  // writing failed otherwise.
  int Finish(int status);
  // A message on stderr ("morvell-cli: " before it).
  void Message(const std::string& text);
  bool StopRequested() const { return stopRequested_ && stopRequested_(); }
  ProgressBar& Progress() { return progress_; }

  // Waits `ms` in short slices; false when a stop was asked meanwhile.
  bool Pause(long ms);

 private:
  bool WriteFailed();

  std::ostream& out_;
  std::ostream& err_;
  Format format_;
  bool outputClosed_ = false;
  bool outputFailed_ = false;
  std::function<bool()> stopRequested_;
  ProgressBar progress_;
  std::unique_ptr<RowWriter> writer_;
  LineSetup line_;
};

// Closes a channel when it goes out of scope.
class Channel {
 public:
  explicit Channel(io_handle_t h) : h_(h) {}
  ~Channel() {
    if (h_ != IO4710_NO_CHANNEL) comCloseDevice(h_);
  }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  io_handle_t get() const { return h_; }

 private:
  io_handle_t h_;
};

// The library's text of its last error (UTF-8), or empty when none is set.
std::string LibraryErrorText();

}  // namespace morvell::cli
