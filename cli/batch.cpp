// The batch runner: one fork per instance, at most `jobs` children at a time.
#include "cli/batch.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if __has_include(<sys/prctl.h>)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "cli/job.h"
#include "io/fail.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Running {
  std::string input;
  Clock::time_point start;
};

// A message as one write, so that lines of children finishing together do not interleave.
void say(const std::string &line) {
  const std::string text = printable(line) + "\n";
  if (::write(2, text.data(), text.size()) < 0) return;  // nowhere left to report to
}

// Asks the kernel to end this process when the batch ends, where it can (Linux); false when
// the batch has already gone.
bool die_with(pid_t batch) {
#ifdef PR_SET_PDEATHSIG
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return false;
#endif
  return getppid() == batch;
}

// The child's whole life: solve one instance and leave with its status. It dies with the
// batch, so that a harness that ends the batch ends its work too.
[[noreturn]] void solve_in_child(const Job &job, pid_t batch) {
  if (!die_with(batch)) _exit(exit_file_error);
  int status = 0;
  try {
    run_job(job);
  } catch (const Refusal &refusal) {
    say(refusal.what());
    status = refusal.status;
  }
  _exit(status);
}

// Refuses, before anything is solved, a batch whose answers would overwrite one another or
// one of its inputs.
void check_answers(const std::vector<std::string> &inputs, const std::string &directory) {
  std::set<std::string> answers;
  std::map<std::pair<dev_t, ino_t>, const std::string *> input_files;
  for (const std::string &input : inputs) {
    if (input == standard_stream) fail_usage("a batch reads files, not standard input");
    const std::string answer = answer_path(directory, input);
    if (!answers.insert(answer).second)
      fail_usage("two inputs would share the answer file " + answer);
    struct stat found;
    if (stat(input.c_str(), &found) == 0)
      input_files.insert({{found.st_dev, found.st_ino}, &input});
  }
  for (const std::string &answer : answers) {
    struct stat found;
    if (stat(answer.c_str(), &found) != 0) continue;
    const auto same = input_files.find({found.st_dev, found.st_ino});
    if (same != input_files.end())
      fail_file(answer.c_str(), "is the input %s itself, and is left as it is",
                same->second->c_str());
  }
}

}  // namespace

std::string answer_path(const std::string &directory, const std::string &input) {
  const std::size_t slash = input.rfind('/');
  std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  if (name.empty() || name == "." || name == "..")
    fail_usage("the input " + input + " names no file");
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".in") == 0) name.resize(name.size() - 3);
  return directory + "/" + name + ".out";
}

int run_batch(const std::vector<std::string> &inputs, const std::string &directory, int jobs) {
  check_answers(inputs, directory);
  if (mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST)
    fail_file(directory.c_str(), "cannot be created: %s", std::strerror(errno));
  struct stat status;
  if (stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    fail_file(directory.c_str(), "is not a directory");
  // Every earlier answer goes before the first solve: a batch that is stopped part-way leaves
  // none of them behind.
  for (const std::string &input : inputs) empty_file(answer_path(directory, input));
  // An inherited "ignore" would let the kernel reap the children before wait() sees them.
  std::signal(SIGCHLD, SIG_DFL);
  const pid_t batch = getpid();
  std::map<pid_t, Running> running;
  std::size_t next_input = 0;
  int worst = 0;
  while (next_input < inputs.size() || !running.empty()) {
    while (next_input < inputs.size() && running.size() < static_cast<std::size_t>(jobs)) {
      const Job job{inputs[next_input], answer_path(directory, inputs[next_input]), std::nullopt};
      const pid_t child = fork();
      if (child == 0) solve_in_child(job, batch);
      if (child > 0) {
        running[child] = {inputs[next_input++], Clock::now()};
        continue;
      }
      // Out of processes for now: wait for a running one to end, or give this input up.
      if (!running.empty()) break;
      say(inputs[next_input++] + ": cannot be solved: " + std::strerror(errno));
      worst = std::max(worst, exit_file_error);
    }
    if (running.empty()) continue;
    int raw = 0;
    const pid_t done = wait(&raw);
    if (done < 0) {
      if (errno == EINTR) continue;
      fail_file(directory.c_str(), "lost its solving processes: %s", std::strerror(errno));
    }
    const auto found = running.find(done);
    if (found == running.end()) continue;
    const Running finished = found->second;
    running.erase(found);
    const double seconds = std::chrono::duration<double>(Clock::now() - finished.start).count();
    if (WIFEXITED(raw) && WEXITSTATUS(raw) == 0) {
      char line[64];
      std::snprintf(line, sizeof line, ": ok %.3f s", seconds);
      say(finished.input + line);
    } else if (WIFEXITED(raw)) {
      worst = std::max(worst, WEXITSTATUS(raw));
    } else {
      // Killed while writing, it may have left part of an answer.
      empty_file(answer_path(directory, finished.input));
      say(finished.input + ": the solve was ended by signal " + std::to_string(WTERMSIG(raw)) +
          " (" + strsignal(WTERMSIG(raw)) + ")");
      worst = std::max(worst, exit_file_error);
    }
  }
  return worst;
}
