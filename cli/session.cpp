#include "session.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace morvell::cli {

Session::Session(std::ostream& out, std::ostream& err, std::function<bool()> stopRequested, bool errIsTerminal,
                 Format format, LineSetup line)
    : err_(err),
      stopRequested_(std::move(stopRequested)),
      progress_(err, errIsTerminal),
      writer_(MakeRowWriter(format, out)),
      line_(std::move(line)) {}

bool Session::Write(const Row& row) {
  if (writer_->Write(row)) return true;
  Message("standard output is closed");
  return false;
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
