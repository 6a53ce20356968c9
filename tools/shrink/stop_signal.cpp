// The handler does only what is async-signal-safe: a note and stop_children().
#include "tools/shrink/stop_signal.h"

#include <signal.h>

#include <csignal>

#include "tools/common/process.h"

namespace {

volatile std::sig_atomic_t caught = 0;

void on_stop(int signal) {
  // The first signal is kept: a later one stops the children again but leaves unchanged the signal
  // the process ends by.
  if (caught == 0) caught = signal;
  stop_children();
}

}  // namespace

void stop_on_signals() {
  struct sigaction action = {};
  action.sa_handler = on_stop;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int stop_signal() { return caught; }

void end_by_stop_signal() {
  const int signal = caught;
  if (signal == 0) return;
  // The default action comes back before the raise, or on_stop would catch it again; unblocking
  // then lets it be delivered.
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}
