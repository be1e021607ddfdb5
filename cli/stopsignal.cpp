#include "stopsignal.h"

#include <csignal>
#include <cstdlib>

#include "exitcodes.h"

namespace morvell::cli {

namespace {
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int number) { stopSignal = number; }
}  // namespace

void InstallStopSignal() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // an exchange under way goes on to its end
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignalled() { return stopSignal != 0; }

int StopSignalNumber() { return stopSignal; }

int InterruptedStatus() { return stopSignal == SIGTERM ? kExitTerminated : kExitInterrupted; }

void EndByClosedOutput() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
  std::raise(SIGPIPE);
  std::_Exit(kExitOutputClosed);  // only if SIGPIPE could not end it
}

}  // namespace morvell::cli
