// The checker's command line, in the two conventions judges run checkers by: testlib's
// (IN OUT [ANS [REPORT [-appes]]], the verdict on standard error) and Kattis's
// (IN ANS FEEDBACK_DIR [ARGUMENT]... < OUT).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "io/fail.h"
#include "io/options.h"
#include "tools/check/judge.h"
#include "tools/check/report_file.h"
#include "tools/common/kattis.h"

namespace {

const Tool checker_tool = {
    {"[OPTION]... IN OUT [ANS [REPORT [-appes]]]",
     "--kattis IN ANS FEEDBACK_DIR [ARGUMENT]... < OUT"},
    "Checks a contestant's answer OUT to the instance IN: two numbers, the total and\n"
    "the final maximum, separated by any whitespace, each an optional '-' and\n"
    "decimal digits without a leading zero, within signed 64 bits, and nothing after\n"
    "them. ANS is the jury's answer; without it, IN is solved here. With ANS, IN is\n"
    "only opened, never read. Any one of IN, OUT and ANS may be '-', standard input.\n"
    "Options come before IN: every argument after it is an operand.\n"
    "\n"
    "The verdict is one line on standard error: 'ok: TOTAL MAXIMUM', 'wrong answer:\n"
    "...', 'presentation error: ...', or 'fail: ...' when the check cannot be made\n"
    "(a jury's answer that is no answer, an instance the solver refuses, a file that\n"
    "cannot be read, standard input closed, memory, a command line that cannot be\n"
    "followed). As testlib's checkers, it also writes the verdict line to REPORT\n"
    "when one is given, or, with -appes after it, testlib's XML result form.\n"
    "\n"
    "      --kattis          judge as Kattis-style judges and DOMjudge run output\n"
    "                        validators: OUT on standard input, the verdict into\n"
    "                        FEEDBACK_DIR/judgemessage.txt, exit 42 accepted, 43\n"
    "                        rejected (a presentation error included), 1 when the\n"
    "                        check cannot be made; a judge's further arguments (the\n"
    "                        problem's validator flags) are taken and ignored\n"
    "      --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Exit status, as testlib's: 0 accepted, 1 wrong answer, 2 presentation error,\n"
    "3 fail (an unknown option and --help that cannot be written included).\n",
    {{"kattis", 0, nullptr}},
};

// testlib's statuses, in Outcome's order.
constexpr int testlib_status[] = {0, 1, 2, 3};
constexpr int kattis_judge_error = 1;
constexpr const char *appes_flag = "-appes";

// The convention a refusal is reported in; testlib's until the command line says otherwise.
bool kattis = false;

// Whatever stops the checker is a fail in testlib's statuses, and a judge error in Kattis's.
int refusal_status(int) {
  return kattis ? kattis_judge_error : testlib_status[static_cast<int>(Outcome::fail)];
}

// argv with "--" before the first operand, so that whatever follows IN is an operand: testlib's
// "-appes", or a judge's flags. The checker's options take no values, so the first argument
// that is no option is IN.
std::vector<char *> options_before_operands(int argc, char **argv) {
  static char options_end[] = "--";
  std::vector<char *> arguments(argv, argv + argc);
  for (auto at = arguments.begin() + (argc > 0 ? 1 : 0); at != arguments.end(); ++at) {
    const std::string argument = *at;
    if (argument == "--") break;
    if (argument == "-" || argument[0] != '-') {
      arguments.insert(at, options_end);
      break;
    }
  }
  return arguments;
}

// One file at most may be standard input: the bytes there can be read once.
void refuse_standard_input_twice(const std::vector<std::string> &files, bool stdin_taken) {
  int taken = stdin_taken ? 1 : 0;
  for (const std::string &file : files) taken += file == "-" ? 1 : 0;
  if (taken > 1) fail_usage("only one file can be standard input ('-')");
}

int run_testlib(const CommandLine &line) {
  const std::vector<std::string> &operands = line.operands;
  if (operands.size() < 2 || operands.size() > 5)
    fail_usage("the checker takes IN OUT [ANS [REPORT [-appes]]]");
  if (operands.size() >= 4 && operands[3] == appes_flag)
    fail_usage("-appes comes after REPORT, the file it formats");
  if (operands.size() == 5 && operands[4] != appes_flag)
    fail_usage("unexpected argument '" + operands[4] + "' after REPORT: only -appes may follow");
  const std::optional<std::string> jury =
      operands.size() >= 3 ? std::optional<std::string>(operands[2]) : std::nullopt;
  refuse_standard_input_twice({operands[0], operands[1], jury.value_or("")}, false);
  const Verdict verdict = judge(operands[0], operands[1], jury);
  std::fprintf(stderr, "%s\n", verdict.line().c_str());
  if (operands.size() >= 4)
    write_report_file(operands[3],
                      operands.size() == 5 ? appes_form(verdict) : verdict.line() + "\n",
                      {operands.begin(), operands.begin() + 3});
  return testlib_status[static_cast<int>(verdict.outcome)];
}

int run_kattis(const CommandLine &line) {
  const std::vector<std::string> &operands = line.operands;
  if (operands.size() < 3) fail_usage("--kattis takes IN ANS FEEDBACK_DIR [ARGUMENT]...");
  refuse_standard_input_twice({operands[0], operands[1]}, true);
  const Verdict verdict = judge(operands[0], "-", operands[1]);
  if (verdict.outcome == Outcome::fail) {
    std::fprintf(stderr, "%s\n", verdict.line().c_str());
    return kattis_judge_error;
  }
  write_report_file(operands[2] + "/judgemessage.txt", verdict.line() + "\n",
                    {operands[0], operands[1]});
  return verdict.outcome == Outcome::accepted ? kattis_accepted : kattis_rejected;
}

int run(int argc, char **argv) {
  std::vector<char *> arguments = options_before_operands(argc, argv);
  const CommandLine line =
      read_command_line(checker_tool, static_cast<int>(arguments.size()), arguments.data());
  kattis = line.last("kattis") != nullptr;
  return kattis ? run_kattis(line) : run_testlib(line);
}

}  // namespace

int main(int argc, char **argv) { return run_tool(run, argc, argv, refusal_status); }
