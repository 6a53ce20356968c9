// The batch runner: one fork per instance, at most `jobs` children at a time.
#include "app/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

#include "app/job.h"
#include "io/fail.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Running {
  std::string input;
  Clock::time_point start;
};

// A message as one write, so that lines of children finishing together do not interleave.
void say(const std::string &line) {
  const std::string text = line + "\n";
  if (::write(2, text.data(), text.size()) < 0) return;  // nowhere left to report to
}

// The child's whole life: solve one instance and leave with its status.
[[noreturn]] void solve_in_child(const Job &job) {
  int status = 0;
  try {
    run_job(job);
  } catch (const Refusal &refusal) {
    say(refusal.what());
    status = refusal.status;
  }
  _exit(status);
}

}  // namespace

std::string answer_path(const std::string &directory, const std::string &input) {
  const std::size_t slash = input.rfind('/');
  std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, ".in") == 0)
    name.resize(name.size() - 3);
  return directory + "/" + name + ".out";
}

int run_batch(const std::vector<std::string> &inputs, const std::string &directory, int jobs) {
  if (mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST)
    fail_file(directory.c_str(), "cannot be created: %s", std::strerror(errno));
  struct stat status;
  if (stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    fail_file(directory.c_str(), "is not a directory");
  std::map<pid_t, Running> running;
  std::size_t next = 0;
  int worst = 0;
  while (next < inputs.size() || !running.empty()) {
    while (next < inputs.size() && running.size() < static_cast<std::size_t>(jobs)) {
      const Job job{inputs[next], answer_path(directory, inputs[next]), ""};
      const pid_t child = fork();
      if (child == 0) solve_in_child(job);
      if (child < 0) {
        say(inputs[next++] + ": cannot be solved: " + std::strerror(errno));
        worst = std::max(worst, exit_file_error);
        continue;
      }
      running[child] = {inputs[next++], Clock::now()};
    }
    int raw = 0;
    const pid_t done = wait(&raw);
    if (done < 0) continue;  // interrupted; the children are still there
    const Running finished = running[done];
    running.erase(done);
    const double seconds = std::chrono::duration<double>(Clock::now() - finished.start).count();
    if (WIFEXITED(raw) && WEXITSTATUS(raw) == 0) {
      char line[64];
      std::snprintf(line, sizeof line, ": ok %.3f s", seconds);
      say(finished.input + line);
    } else if (WIFEXITED(raw)) {
      worst = std::max(worst, WEXITSTATUS(raw));
    } else {
      // Killed while writing, it may have left part of an answer.
      const int answer = open(answer_path(directory, finished.input).c_str(), O_WRONLY | O_TRUNC);
      if (answer >= 0) close(answer);
      say(finished.input + ": the solve was ended by signal " + std::to_string(WTERMSIG(raw)) +
          " (" + strsignal(WTERMSIG(raw)) + ")");
      worst = std::max(worst, exit_file_error);
    }
  }
  return worst;
}
