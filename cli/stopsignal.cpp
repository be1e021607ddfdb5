#include "stopsignal.h"

#include <csignal>

namespace morvell::cli {

namespace {
volatile std::sig_atomic_t stopFlag = 0;

extern "C" void OnStopSignal(int) { stopFlag = 1; }
}  // namespace

void InstallStopSignal() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // an exchange under way goes on to its end
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A closed stdout shows as a failed write, not as a signal.
  std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignalled() { return stopFlag != 0; }

}  // namespace morvell::cli
