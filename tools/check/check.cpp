// The checker's command line, in the two conventions judges run checkers by: testlib's
// (IN OUT [ANS], the verdict on standard error) and Kattis's (IN ANS FEEDBACK_DIR < OUT).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "io/fail.h"
#include "io/options.h"
#include "tools/check/judge.h"
#include "tools/common/kattis.h"

namespace {

const Tool checker_tool = {
    {"[OPTION]... IN OUT [ANS]", "--kattis IN ANS FEEDBACK_DIR < OUT"},
    "Checks a contestant's answer OUT to the instance IN: two numbers, the total and\n"
    "the final maximum, separated by any whitespace, each an optional '-' and decimal\n"
    "digits without a leading zero, within signed 64 bits, and nothing after them.\n"
    "ANS is the jury's answer; without it, IN is solved here. With ANS, IN is only\n"
    "opened, never read.\n"
    "\n"
    "The verdict is one line on standard error: 'ok: TOTAL MAXIMUM', 'wrong answer:\n"
    "...', 'presentation error: ...', or 'fail: ...' when the check cannot be made\n"
    "(a jury's answer that is no answer, an instance the solver refuses, a file that\n"
    "cannot be read, memory, a command line that cannot be followed).\n"
    "\n"
    "      --kattis   judge as Kattis-style judges and DOMjudge run output\n"
    "                 validators: OUT on standard input, the verdict into\n"
    "                 FEEDBACK_DIR/judgemessage.txt, exit 42 accepted, 43 rejected\n"
    "                 (a presentation error included), 1 when the check cannot be\n"
    "                 made\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status, as testlib's: 0 accepted, 1 wrong answer, 2 presentation error,\n"
    "3 fail.\n",
    {{"kattis", 0, nullptr}},
};

// testlib's statuses, in Outcome's order.
constexpr int testlib_status[] = {0, 1, 2, 3};
constexpr int kattis_judge_error = 1;

int run_testlib(const CommandLine &line) {
  if (line.operands.size() < 2 || line.operands.size() > 3)
    fail_usage("the checker takes IN OUT [ANS]");
  const std::optional<std::string> jury =
      line.operands.size() == 3 ? std::optional<std::string>(line.operands[2]) : std::nullopt;
  const Verdict verdict = judge(line.operands[0], line.operands[1], jury);
  std::fprintf(stderr, "%s\n", verdict.message.c_str());
  return testlib_status[static_cast<int>(verdict.outcome)];
}

int run_kattis(const CommandLine &line) {
  if (line.operands.size() != 3) fail_usage("--kattis takes IN ANS FEEDBACK_DIR");
  const Verdict verdict = judge(line.operands[0], "-", line.operands[1]);
  if (verdict.outcome == Outcome::fail) {
    std::fprintf(stderr, "%s\n", verdict.message.c_str());
    return kattis_judge_error;
  }
  const std::string path = line.operands[2] + "/judgemessage.txt";
  std::FILE *message = std::fopen(path.c_str(), "w");
  if (message == nullptr) fail_file(path.c_str(), "cannot be created: %s", std::strerror(errno));
  const bool written = std::fprintf(message, "%s\n", verdict.message.c_str()) > 0;
  if (std::fclose(message) != 0 || !written)
    fail_file(path.c_str(), "cannot be written: %s", std::strerror(errno));
  return verdict.outcome == Outcome::accepted ? kattis_accepted : kattis_rejected;
}

int run(int argc, char **argv) {
  const CommandLine line = read_command_line(checker_tool, argc, argv);
  const bool kattis = line.last("kattis") != nullptr;
  try {
    return kattis ? run_kattis(line) : run_testlib(line);
  } catch (const Refusal &refusal) {
    // Whatever stops the checker is a fail in testlib's statuses, and a judge error in Kattis's.
    std::fprintf(stderr, "%s\n", refusal.what());
    return kattis ? kattis_judge_error : testlib_status[static_cast<int>(Outcome::fail)];
  }
}

}  // namespace

// Only --help and --version write standard output, and they finish it themselves.
int main(int argc, char **argv) { return run_tool(run, argc, argv); }
