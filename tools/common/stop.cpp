// The stop signals' handler and the thread that finishes a stop; nothing runs until a signal.
#include "tools/common/stop.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/common/process.h"
#include "tools/common/scratch.h"

namespace {

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr double seconds_for_runs_to_end = 5;

std::mutex works_lock;
std::vector<std::function<void()>> works;  // under works_lock
int wake[2] = {-1, -1};                    // the handler writes the signal's number here
std::atomic<bool> underway{false};

void on_signal(int stop) {
  const int saved = errno;
  underway = true;
  stop_children();
  const unsigned char number = static_cast<unsigned char>(stop);
  if (write(wake[1], &number, 1) < 0) {
    // The pipe holds the first stop already; the thread needs no second word.
  }
  errno = saved;
}

[[noreturn]] void finish_stop() {
  unsigned char number = 0;
  while (read(wake[0], &number, 1) != 1) {
  }
  const int stop = number;
  wait_for_runs(seconds_for_runs_to_end);
  {
    std::lock_guard<std::mutex> hold(works_lock);
    for (const std::function<void()> &work : works) work();
  }
  remove_every_scratch_folder();
  signal(stop, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, stop);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(stop);
  _exit(128 + stop);
}

void install() {
  if (pipe2(wake, O_CLOEXEC) != 0) return;  // then the signals keep their default action
  std::thread(finish_stop).detach();
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigfillset(&action.sa_mask);
  for (const int stop : stop_signals) {
    struct sigaction present {};
    if (sigaction(stop, nullptr, &present) != 0 || present.sa_handler != SIG_DFL) continue;
    sigaction(stop, &action, nullptr);
  }
}

}  // namespace

void catch_stops() {
  static std::once_flag installed;
  std::call_once(installed, install);
}

bool stop_underway() { return underway; }

void on_stop(std::function<void()> work) {
  catch_stops();
  std::lock_guard<std::mutex> hold(works_lock);
  works.push_back(std::move(work));
}
