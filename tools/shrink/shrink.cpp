// shrink: from an instance on which a solution fails, a much smaller valid one on which it still
// fails. Each step tried runs the validator, the solver, the solution and the checker once.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

#include "io/fail.h"
#include "io/options.h"
#include "tools/common/checked_file.h"
#include "tools/common/ranges.h"
#include "tools/common/stop.h"
#include "tools/common/words.h"
#include "tools/runner/run_solution.h"
#include "tools/shrink/picture_of_case.h"
#include "tools/shrink/search.h"
#include "tools/shrink/shrink_files.h"
#include "tools/validator/picture.h"

namespace {

// The two %s take limit_help and then bound_options_help, in the order run passes them to
// snprintf. Any other percent sign added to this text must be doubled. The defaults quoted here
// (300 seconds, seed 1, 3 runs) are set separately in run and in Request, so change them together.
const char *const shrink_help =
    "Finds a much smaller valid instance than IN on which the solution COMMAND\n"
    "still fails: a wrong answer, a crash, a limit passed. COMMAND is one string,\n"
    "split into words as a shell would (quotes, backslashes) and run with no shell.\n"
    "First it sets weights to their ranks and all values and amounts to 0, then,\n"
    "while the case has more than 4 vertices, tries tiny random cases (up to 8\n"
    "vertices and 8 operations, numbers near 0, from the case, or at the 32- and\n"
    "64-bit boundaries). Then, over again while any of it helps, it drops runs of\n"
    "operations (halves, quarters, ... single ones), keeps only the vertices on the\n"
    "operations' paths and above them, drops edges outside the spanning tree and\n"
    "subtrees, contracts tree edges, drops leaves, and brings each number toward\n"
    "the least that keeps the failure (0, or a boundary such as 2^31). A smaller\n"
    "case is kept only when the validator accepts it within the bounds below, it\n"
    "draws no warning IN did not, it is no larger than IN in any size, and the\n"
    "solution still fails on it; the expected answers come from the project's\n"
    "solver. Weights stay within IN's own range, values and amounts within the\n"
    "bounds given.\n"
    "\n"
    "      --solver=COMMAND  the solution that fails (required)\n"
    "  -o, --output=FILE     where the smallest failing case goes (required)\n"
    "      --same-verdict    a smaller case must fail the same way (WA, TLE, ...);\n"
    "                        the tiny cases always must\n"
    "      --seconds=N       time budget (default 300); then the smallest case found\n"
    "                        so far is written\n"
    "      --seed=S          seed of the tiny cases (default 1)\n"
    "      --confirm=N       run the case found N more times (default 3) and say\n"
    "                        when it did not fail the same way each time\n"
    "      --dot=FILE        also write the case's Graphviz picture to FILE, with\n"
    "                        operation K thick: its first K operations fail the same\n"
    "                        way, its first K-1 do not (K found by halving); up to\n"
    "                        500 vertices\n"
    "%s"
    "\n"
    "The validator's bounds, passed on to it:\n"
    "%s"
    "\n"
    "-o FILE and --dot FILE are checked before the search: neither may be IN (by\n"
    "any name or link), nor each other, and both must be writable. Progress goes to\n"
    "standard error, then the expected answer and what the solution gave. The same\n"
    "input and seed give the same case, but for faults that depend on timing.\n"
    "Ctrl-C, SIGTERM or SIGHUP writes the smallest failing case so far, ends the\n"
    "running solution and its children, removes the scratch folders, and ends\n"
    "shrink by that signal.\n"
    "\n"
    "Exit status: 0 a failing case was written; 1 the solution does not fail on IN,\n"
    "or IN is not valid, or the case written is too large for --dot to draw; 2 a\n"
    "file cannot be used; 3 the command line cannot be followed; 4 out of memory.\n";

// The second field is the one-letter form, 0 when there is none; a null third field marks an
// option without a value, so same-verdict is tested only for being present. run appends the bound
// and limit options to this list before it parses.
const std::vector<KnownOption> shrink_options = {
    {"solver", 0, "COMMAND"}, {"output", 'o', "FILE"}, {"same-verdict", 0, nullptr},
    {"seconds", 0, "N"},      {"seed", 0, "S"},        {"confirm", 0, "N"},
    {"dot", 0, "FILE"}};

// The validator's own names for the setter's bounds.
const std::vector<KnownOption> bound_options = with_bound_options({});

// The bounds given, as the validator takes them.
std::vector<std::string> validator_options(const CommandLine &line) {
  std::vector<std::string> passed;
  // The outer loop goes over the command line, so bounds keep the order they were typed in and a
  // repeated one is passed on each time. Options whose name is not in bound_options, such as
  // --seed or --dot, match nothing and stay here.
  for (const GivenOption &given : line.options)
    for (const KnownOption &bound : bound_options)
      if (std::strcmp(bound.name, given.known->name) == 0) passed.push_back(bound_word(given));
  return passed;
}

// A line on standard error, kept printable: it may carry file names.
void say(const std::string &line) { std::fprintf(stderr, "%s\n", printable(line).c_str()); }

// The expected answer and the solution's output are printed as they are, which keeps their line
// breaks; only the line between them, which carries names and the detail, goes through say.
void tell_outcome(const std::string &solution, const std::string &small, const Trial &trial) {
  std::fprintf(stderr, "expected answer:\n%s\n", trial.expected.c_str());
  std::string gave = solution + " gave " + verdict_name(trial.result.verdict);
  if (!trial.result.detail.empty()) gave += " (" + trial.result.detail + ")";
  say(gave + " on " + small + ":");
  std::fprintf(stderr, "%s\n", trial.result.output_start.c_str());
}

// Runs the case found `runs` more times; says how often it failed as before when not always.
void confirm(Judge &judge, const Case &found, const Trial &trial, long runs,
             const std::string &solution, const std::string &small) {
  // Each comparison adds 0 or 1, and only the verdict counts, not the detail. With 3 runs giving
  // WA, WA, TLE for a case kept as WA, repeated is 2 and the message says 2 of 3. With 0 runs the
  // two counts are equal and nothing is said.
  long repeated = 0;
  for (long k = 0; k < runs; ++k)
    repeated += judge.trial(case_text(found), nullptr).result.verdict == trial.result.verdict;
  if (repeated == runs) return;
  say("shrink: the failure did not repeat: " + solution + " gave " +
      verdict_name(trial.result.verdict) + " on " + small + " in " + std::to_string(repeated) +
      " of " + std::to_string(runs) + " more runs; it may hang on timing");
}

// Makes sense only after the search has run, since fails_on_everything rests on what was tried.
// The advice names the mode not in use; it is only a message and changes neither the file written
// nor the exit status.
void hint_at_mode(const Search &search, bool stdio, const std::string &solution) {
  if (!search.fails_on_everything()) return;
  say("shrink: " + solution +
      " gave RE or TLE on every case tried, even one vertex and no operation: " +
      (stdio ? "with --stdio it reads standard input and writes standard output; does it "
               "read 9.in and write 9.out instead (drop --stdio)?"
             : "it reads 9.in and writes 9.out; does it use the standard streams instead "
               "(try --stdio)?"));
}

void draw(Judge &judge, const Search &search, const JudgeSettings &settings,
          const std::string &small, const std::string &dot,
          const std::vector<std::string> &warnings) {
  // Past the most vertices drawn, the validator's refusal alone is wanted: no trials first.
  const Case &found = search.smallest();
  // Finding the operation costs further trials. The warnings are those IN itself drew, so that a
  // shortened case is held to the same measure as in the search.
  const std::int64_t operation =
      found.n() > most_pictured_vertices
          ? 0
          : failing_operation(judge, found, search.smallest_trial().result.verdict, warnings);
  // The picture is made from the path of the case, not from the Case in memory, so shrink must
  // have written that file before it calls draw.
  write_picture(settings.validator, small, operation, dot);
  // Operations count from 1, which leaves 0 free for a failure that needs none. A result of 3
  // means that the first 3 operations fail and the first 2 do not.
  if (operation > 0)
    say(dot + ": the picture, with operation " + std::to_string(operation) + " drawn thick");
  else
    say(dot + ": the picture (it fails with no operation)");
}

// The smallest failing case so far, for a stop to write: the stop's thread reads it while the
// search goes on, so it is shared under a lock.
struct BestSoFar {
  std::mutex lock;
  std::string text;  // empty until IN has been seen to fail
};

// The handler holds best by reference, so best must outlive it; the path is copied.
void write_on_stop(BestSoFar &best, const std::string &small) {
  on_stop([&best, small] {
    // Held through the whole write, so the text cannot be replaced halfway; a search that finds a
    // smaller case meanwhile waits in its keep callback.
    const std::lock_guard<std::mutex> held(best.lock);
    // A stop before IN has been seen to fail leaves the output path untouched.
    if (best.text.empty()) return;
    try {
      write_file_atomically(small, best.text);
      say("shrink: stopped; the smallest failing case so far is in " + small);
    } catch (const Refusal &refusal) {
      // Reported here, so that a failed write does not throw out of the stop's handler.
      std::fprintf(stderr, "%s\n", refusal.what());
    }
  });
}

// run fills this from the command line, except for the search's bounds and kept callback, which
// shrink adds once it has read IN.
struct Request {
  std::string in, small, dot, solution;
  JudgeSettings judge;
  SearchSettings search;
  long confirm_runs = 3;
};

// Judges IN, searches, writes the result, then reports on it. Returns exit_bad_input for an
// invalid IN, 1 when there is no failure to shrink and 0 once a case is written; a failure that
// does not repeat or a spent time budget is only reported.
int shrink(Request &request, const CommandLine &line, BestSoFar &best) {
  const std::string text = read_whole_file(request.in);
  Judge judge(request.judge);
  const Trial first = judge.trial(text, nullptr);
  if (!first.valid) {
    say(request.in + ": is not valid: " + first.refusal);
    return exit_bad_input;
  }
  // Both verdicts end the run with status 1; each other verdict counts as a failure to shrink.
  if (first.result.verdict == Verdict::ok || first.result.verdict == Verdict::fail) {
    say(request.in + ": " + request.solution + " gets " + verdict_name(first.result.verdict) +
        " on it: there is no failure to shrink");
    return 1;
  }
  // Parsed only after the validator has accepted the text. Search keeps a reference to this Case
  // and to judge, so both must live as long as the search.
  const Case original = read_case(text, request.in.c_str());
  say("shrink: n = " + std::to_string(original.n()) +
      ", m = " + std::to_string(original.edges.size()) +
      ", t = " + std::to_string(original.operations.size()) + ", " +
      verdict_name(first.result.verdict) + " on " + request.in);
  request.search.bounds = case_bounds(line, original);
  auto keep = [&best](const Case &found) {
    // The text is built before the lock is taken, so a stop waits at most for a move.
    std::string written = case_text(found);
    const std::lock_guard<std::mutex> held(best.lock);
    best.text = std::move(written);
  };
  // From here on a stop has something to write, even if no smaller case is ever found.
  keep(original);
  // Bounds and callback must be in place before Search is built, because it holds its own copy of
  // the settings.
  request.search.kept = keep;
  Search search(judge, original, first, request.search);
  search.run(stderr);
  // Written before the reports below, because confirm and draw run the solution again and may take
  // long, and draw needs the file.
  write_file_atomically(request.small, case_text(search.smallest()));
  if (search.out_of_time()) say("shrink: the time budget ran out");
  tell_outcome(request.solution, request.small, search.smallest_trial());
  confirm(judge, search.smallest(), search.smallest_trial(), request.confirm_runs, request.solution,
          request.small);
  hint_at_mode(search, request.judge.runner.stdio, request.solution);
  if (!request.dot.empty())
    draw(judge, search, request.judge, request.small, request.dot, first.warnings);
  return 0;
}

int run(int argc, char **argv) {
  Tool tool{{"--solver=COMMAND [OPTION]... IN -o SMALL.in"}, nullptr, shrink_options};
  for (const auto *options : {&bound_options, &limit_options})
    tool.options.insert(tool.options.end(), options->begin(), options->end());
  static std::string help;
  // The first call only measures, the second writes. The extra 1 is for the ending zero, which
  // lands on the string's own terminator: a text of 5 characters gets a string of 5 and a limit of
  // 6. The string is static because tool.help is a bare pointer into it.
  help.resize(std::snprintf(nullptr, 0, shrink_help, limit_help, bound_options_help));
  help.resize(
      std::snprintf(help.data(), help.size() + 1, shrink_help, limit_help, bound_options_help));
  tool.help = help.c_str();
  const CommandLine line = read_command_line(tool, argc, argv);
  if (line.operands.size() != 1) fail_usage("shrink takes one instance, IN");
  const GivenOption *solver = line.last("solver"), *output = line.last("output");
  if (solver == nullptr) fail_usage("--solver=COMMAND is required");
  if (output == nullptr) fail_usage("-o FILE is required");
  std::vector<std::string> command;
  try {
    command = split_words(solver->value);
  } catch (const std::invalid_argument &error) {
    fail_usage(std::string("--solver: ") + error.what());
  }
  // Below, command[0] needs at least one word.
  if (command.empty()) fail_usage("--solver names no program");
  Request request;
  request.in = line.operands[0];
  request.small = output->value;
  // The first word alone stands for the solution in messages; the runner gets the whole command.
  request.solution = command[0];
  if (const GivenOption *dot = line.last("dot")) request.dot = dot->value;
  // From one second to a week, 604800 seconds.
  const std::int64_t seconds =
      line.last("seconds") ? integer_value(*line.last("seconds"), 1, 86400 * 7) : 300;
  // 0 is allowed and skips the extra runs.
  if (const GivenOption *runs = line.last("confirm"))
    request.confirm_runs = integer_value(*runs, 0, 1000);
  request.search.same_verdict = line.last("same-verdict") != nullptr;
  request.search.seed = line.last("seed") ? unsigned_value(*line.last("seed")) : 1;
  request.judge.runner = runner_settings(line, command);
  request.judge.validator_options = validator_options(line);
  request.judge.validator = sibling_tool("validate");
  request.judge.solver = sibling_tool("solver");
  std::vector<std::string> outputs = {request.small};
  if (!request.dot.empty()) outputs.push_back(request.dot);
  // Done before any trial, so that an unusable output path is refused at once and not after the
  // whole time budget.
  check_outputs(request.in, outputs);
  // The first trial of IN already counts against this time; confirm and draw come after the search
  // and are not given the deadline.
  request.search.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // A stop writes the best case so far (once IN has failed), then ends shrink by its signal.
  static BestSoFar best;
  // Registered only after check_outputs, so a stop writes to a path that has passed those checks.
  write_on_stop(best, request.small);
  return shrink(request, line, best);
}

}  // namespace

int main(int argc, char **argv) { return run_tool(run, argc, argv); }
