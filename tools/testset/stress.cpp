// The loop runs one instance at a time in a scratch folder; the shrinking is the shrink tool's,
// run as a child with the same solution, limits and bounds.
#include "tools/testset/stress.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>

#include "io/fail.h"
#include "tools/common/child_complaint.h"
#include "tools/common/process.h"
#include "tools/common/scratch.h"
#include "tools/common/words.h"
#include "tools/runner/run_solution.h"
#include "tools/testset/make_test.h"
#include "tools/testset/programs.h"
#include "tools/testset/record.h"
#include "tools/testset/submissions.h"

// --solution and -o are run PROBLEM's and pack's, taken here too.
const std::vector<KnownOption> stress_options = {
    {"gen", 0, "OPTIONS"}, {"run", 0, "PROGRAM ARGS"}, {"submission", 0, "PATH"},
    {"instances", 0, "N"}, {"seconds", 0, "N"},        {"seed", 0, "S"}};

// The defaults named here are set elsewhere: the options of gen in instance_maker, the 60 seconds
// in stress_problem. Change them together.
const char *const stress_help =
    "stress PROBLEM makes small instances from random seeds, with gen and\n"
    "--gen=OPTIONS (default \"--n=8 --t=8\") or the setter's --run='PROGRAM ARGS\n"
    "{seed}' (PROGRAM in PROBLEM, a C++ source compiled as for a plan), until the\n"
    "solution fails on one against the project's solver; then it shrinks that\n"
    "instance as shrink does, writes the shrunk case to -o FILE, and prints the\n"
    "seed and how to make the instance again.\n"
    "      --solution=COMMAND\n"
    "                        the solution, one string split as a shell would\n"
    "      --submission=PATH\n"
    "                        or a submission file, run as run PROBLEM runs it\n"
    "  -o, --output=FILE     where the shrunk case goes\n"
    "      --instances=N, --seconds=N\n"
    "                        the budget (default 60 seconds)\n"
    "      --seed=S          the first seed (default: a random one)\n";

namespace {

// Replaces every {seed} in each word, then quotes the word and joins them with spaces: "--n=8" and
// "{seed}" with seed 42 give "--n=8 42". The search starts over after each replacement and ends
// because a seed is only digits. The words are taken by value, so the caller's keep their marks
// for the next seed.
std::string seeded(std::vector<std::string> words, const std::string &seed) {
  std::string text;
  for (std::string &word : words) {
    for (std::size_t at; (at = word.find("{seed}")) != std::string::npos;)
      word.replace(at, 6, seed);
    text += (text.empty() ? "" : " ") + shell_quote(word);
  }
  return text;
}

// The last use of the option wins, and `fallback` stands in when it is absent. Text that does not
// split is reported as a usage error that names the option.
std::vector<std::string> option_words(const CommandLine &line, const char *name,
                                      const std::string &fallback) {
  const GivenOption *given = line.last(name);
  try {
    return split_words(given != nullptr ? given->value : fallback);
  } catch (const std::invalid_argument &refusal) {
    fail_usage(std::string("--") + name + ": " + refusal.what());
  }
}

// How the instance of a seed is made: gen with the options and --seed, or the setter's program
// with {seed} in its arguments replaced.
struct Maker {
  std::string program;             // what runs
  std::string shown;               // "gen", or "run PROGRAM" as given
  std::vector<std::string> words;  // the options or arguments, {seed} still in them
  // True for the setter's program, which gets the seed through {seed}; gen is handed --seed as an
  // extra argument instead. Both run and remake depend on it.
  bool own = false;

  ChildRun run(const std::string &seed, const std::string &output) const {
    ChildRun child{{program}, "", output, "", {}};
    for (const std::string &word : words) child.argv.push_back(seeded({word}, seed));
    if (!own) child.argv.push_back("--seed=" + seed);
    return child;
  }
  // The plan line that makes the instance again.
  std::string remake(const std::string &seed) const {
    return shown + " " + seeded(words, seed) + (own ? "" : " --seed=" + seed);
  }
};

Maker instance_maker(const ProblemSettings &problem, const CommandLine &line,
                     const std::string &cache) {
  if (line.last("run") != nullptr && line.last("gen") != nullptr)
    fail_usage("stress takes --gen or --run, not both");
  Maker maker;
  if (line.last("run") == nullptr) {
    maker.program = sibling_tool("gen");
    maker.shown = "gen";
    maker.words = option_words(line, "gen", "--n=8 --t=8");
    return maker;
  }
  // The first word is the program and is taken off below, so that `words` holds arguments alone,
  // as it does for gen.
  maker.words = option_words(line, "run", "");
  if (maker.words.empty()) fail_usage("--run needs a program");
  const std::string given = maker.words[0];
  maker.words.erase(maker.words.begin());
  maker.program =
      submission_command(given[0] == '/' ? given : problem.folder + given, cache, problem.compile)
          .back();
  // Keeps the program as the user gave it, not the path it is run from, because this text ends up
  // in the printed plan line.
  maker.shown = "run " + shell_quote(given);
  maker.own = true;
  return maker;
}

// Gives the command as separate words, from a submission file or by splitting the --solution
// string.
std::vector<std::string> solution_command(const ProblemSettings &problem, const CommandLine &line,
                                          const std::string &cache) {
  const GivenOption *solution = line.last("solution"), *submission = line.last("submission");
  // Equal when both are given or neither is, so one test refuses both mistakes.
  if ((solution == nullptr) == (submission == nullptr))
    fail_usage("stress needs --solution=COMMAND or --submission=PATH, one of them");
  if (submission != nullptr) return submission_command(submission->value, cache, problem.compile);
  try {
    std::vector<std::string> words = split_words(solution->value);
    if (words.empty()) fail_usage("--solution needs a command");
    return words;
  } catch (const std::invalid_argument &refusal) {
    fail_usage(std::string("--solution: ") + refusal.what());
  }
}

// The shrink tool's command line: the same solution, limits and bounds.
std::vector<std::string> shrink_argv(const CommandLine &line,
                                     const std::vector<std::string> &command,
                                     const std::vector<std::string> &bounds,
                                     const std::string &input, const std::string &output) {
  // The command has to travel as one option value, so each word is quoted before joining;
  // splitting by the shell's rules gives the same words back.
  std::string solver;
  for (const std::string &word : command) solver += (solver.empty() ? "" : " ") + shell_quote(word);
  std::vector<std::string> argv = {sibling_tool("shrink"), "--solver=" + solver, "-o", output};
  // Passes on only the limits that were given, each with its last value. An option without a value
  // name is a bare flag and gets no "=".
  for (const KnownOption &known : limit_options)
    if (const GivenOption *given = line.last(known.name))
      argv.push_back("--" + std::string(known.name) +
                     (known.value_name == nullptr ? "" : "=" + given->value));
  argv.insert(argv.end(), bounds.begin(), bounds.end());
  // The "--" ends the options, so the input's path cannot be read as one.
  argv.insert(argv.end(), {"--", input});
  return argv;
}

}  // namespace

// Each round makes an instance, has the project's solver answer it and judges the solution against
// that answer. The first verdict other than ok is shrunk and ends the search. Returns 0 when a
// failing case was found and shrunk, exit_bad_input when the budget ran out without one.
int stress_problem(const ProblemSettings &problem, const CommandLine &line,
                   const std::vector<std::string> &bounds) {
  const GivenOption *output = line.last("output");
  if (output == nullptr) fail_usage("stress needs -o FILE, where the shrunk case goes");
  const std::string cache = records_folder(problem.tests_path()) + "/cache";
  const Maker maker = instance_maker(problem, line, cache);
  const std::vector<std::string> command = solution_command(problem, line, cache);
  const RunnerSettings settings = runner_settings(line, command);
  const GivenOption *instances = line.last("instances"), *seconds = line.last("seconds");
  // Without --instances the count is in effect unbounded and time alone ends the search.
  const std::int64_t most = instances ? integer_value(*instances, 1, INT64_MAX) : INT64_MAX;
  // With --instances alone, 1e18 seconds amounts to no time limit. With both options whichever
  // runs out first ends the loop, and with neither it is 60 seconds.
  const double budget =
      seconds ? static_cast<double>(integer_value(*seconds, 1, 86400)) : (instances ? 1e18 : 60);
  // Two draws are combined because one gives only 32 bits; the factor shifts the first up by 16.
  // The seed is printed on failure, so a random start can still be repeated.
  std::uint64_t seed = line.last("seed")
                           ? unsigned_value(*line.last("seed"))
                           : std::random_device{}() * 65536ull + std::random_device{}();
  const ScratchFolder scratch;
  // The same two files are written anew each round, so when the loop stops at a failure `input`
  // still holds that instance for the shrink.
  const std::string input = scratch / "stress.in", answer = scratch / "stress.ans";
  // Taken after the maker and the solution's command are ready, so preparing them does not use up
  // the budget. A steady clock is not moved by changes of the system time.
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::int64_t tried = 0;
  // The budget is looked at only between instances, so one under way is finished. Seeds go up by
  // one: with --seed=5 the third instance has seed 7.
  for (; tried < most && elapsed() < budget; ++tried, ++seed) {
    const std::string text = std::to_string(seed);
    const ChildRun make = maker.run(text, input);
    const ChildExit made = run_child(make);
    // A generator that fails ends the whole search rather than being skipped, since no verdict on
    // the solution could follow.
    if (made.status != 0)
      throw Refusal(exit_bad_input, std::string(program_name()) + ": seed " + text +
                                        ": the generator failed: " + complaint(make, made));
    // Writes the answer the solution is judged by, so it must succeed before run_test.
    const ChildRun solve = solver_run(input, answer);
    const ChildExit solved = run_child(solve);
    if (solved.status != 0)
      throw Refusal(exit_bad_input,
                    std::string(program_name()) + ": seed " + text +
                        ": not an instance the solver takes: " + complaint(solve, solved));
    const TestResult result = run_test(TestCase("stress", input, answer), settings);
    if (result.verdict == Verdict::ok) continue;
    // Counts the failing instance itself, since returning below skips the loop's own increment: on
    // the third instance `tried` goes from 2 to 3.
    ++tried;
    std::fprintf(stderr, "%s: instance %lld (seed %s) fails: %s, after %.1f instances a second\n",
                 program_name(), static_cast<long long>(tried), text.c_str(),
                 verdict_name(result.verdict),
                 static_cast<double>(tried) / std::max(elapsed(), 1e-3));
    // Works on the instance just made and writes straight to the -o file.
    ChildRun shrink{shrink_argv(line, command, bounds, input, output->value), "", "", "", {}};
    const ChildExit shrunk = run_child(shrink);
    // A file error of the shrink tool keeps its status; any other failure becomes exit_bad_input.
    if (shrunk.status != 0)
      throw Refusal(shrunk.status == exit_file_error ? exit_file_error : exit_bad_input,
                    std::string(program_name()) + ": the shrink of seed " + text +
                        " failed: " + complaint(shrink, shrunk));
    // The result goes to standard output, while the progress line above went to standard error, so
    // a script can read the seed and the plan line alone.
    std::printf("seed %s: %s; the instance: %s; the shrunk case: %s\n", text.c_str(),
                verdict_name(result.verdict), printable(maker.remake(text)).c_str(),
                printable(output->value).c_str());
    return 0;
  }
  // The floor of a millisecond in the rate avoids dividing by zero.
  std::fprintf(stderr, "%s: no failing instance in %lld tried, %.1f a second\n", program_name(),
               static_cast<long long>(tried),
               static_cast<double>(tried) / std::max(elapsed(), 1e-3));
  return exit_bad_input;
}
