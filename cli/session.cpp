/*
 * Session sends rows to stdout through a RowWriter picked by the format, and messages to stderr
 * after clearing the progress bar. It records how stdout failed so that Finish can turn the
 * failure into an exit status. Write and Finish set errno to 0 before each writer call, so
 * WriteFailed reads the errno of that call. A reader closing the pipe (EPIPE) is noted quietly;
 * any other failure prints one message.
 */
#include "session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "exitcodes.h"

namespace morvell::cli {

Session::Session(std::ostream& out, std::ostream& err, std::function<bool()> stopRequested, bool errIsTerminal,
                 Format format, LineSetup line)
    : out_(out),
      err_(err),
      format_(format),
      stopRequested_(std::move(stopRequested)),
      progress_(err, errIsTerminal),
      writer_(MakeRowWriter(format, out)),
      line_(std::move(line)) {}

// This builds a new writer and drops the old one, so it belongs before the first row.
void Session::SetTextLayout(TextLayout layout) { writer_ = MakeRowWriter(format_, out_, layout); }

bool Session::WriteFailed() {
  if (errno == EPIPE) {
    outputClosed_ = true;  // the reader has what it wanted: no message
  } else if (!outputFailed_) {
    Message(std::string("standard output failed: ") + std::strerror(errno));
  }
  // Both kinds of failure set this flag, so later Writes return false without calling the writer
  // again.
  outputFailed_ = true;
  return false;
}

bool Session::Write(const Row& row) {
  if (outputFailed_) return false;
  errno = 0;
  if (writer_->Write(row)) return true;
  return WriteFailed();
}

int Session::Finish(int status) {
  errno = 0;
  // Rows the writer held back go out here; after an earlier failure the writer is not asked again.
  if (!outputFailed_ && !writer_->Finish()) WriteFailed();
  if (outputClosed_) return kExitOutputClosed;
  // A run that would otherwise succeed reports kExitDevice; a status that already tells of a
  // failure is kept.
  if (outputFailed_) return status == kExitDone ? kExitDevice : status;
  return status;
}

void Session::Message(const std::string& text) {
  progress_.Clear();
  err_ << "morvell-cli: " << text << '\n';
  err_.flush();
}

bool Session::Pause(long ms) {
  using namespace std::chrono;
  const auto until = steady_clock::now() + milliseconds(ms);
  while (!StopRequested()) {
    const auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
    if (left <= 0) return true;
    // Slices of at most 20 ms let a stop be noticed quickly; for example, 50 ms sleeps 20, 20 and
    // then 10.
    std::this_thread::sleep_for(milliseconds(std::min<long>(left, 20)));
  }
  return false;
}

std::string LibraryErrorText() {
  const int32_t code = errGetLastError();
  if (code == 0) return {};
  const char* text = errGetTextError(code);
  return text ? text : std::string{};
}

}  // namespace morvell::cli
