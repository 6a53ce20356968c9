// shrink: from an instance on which a solution fails, a much smaller valid one on which it still
// fails. Each step tried runs the validator, the solver, the solution and the checker once.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "io/fail.h"
#include "io/options.h"
#include "tools/common/ranges.h"
#include "tools/common/words.h"
#include "tools/runner/run_solution.h"
#include "tools/shrink/picture_of_case.h"
#include "tools/shrink/search.h"
#include "tools/validator/picture.h"

namespace {

const char *const shrink_help =
    "Finds a much smaller valid instance than IN on which COMMAND still fails: a\n"
    "wrong answer, a crash, a limit passed. COMMAND is one string, split into words\n"
    "as a shell would (quotes, backslashes) and run with no shell. It drops runs of\n"
    "operations (halves, quarters, ... single ones), edges outside the spanning tree,\n"
    "subtrees and leaves of the tree with their edges, numbers the vertices 1..n\n"
    "again, and brings values, amounts and weights toward small numbers, over again\n"
    "while any of it helps. A smaller case is kept only when the validator accepts\n"
    "it within the bounds below, it draws no warning IN did not, it is no larger\n"
    "than IN in any size, and COMMAND still fails on it; the expected answers come\n"
    "from the project's solver.\n"
    "\n"
    "  --solver=COMMAND      the solution that fails (required)\n"
    "  -o, --output=FILE     where the smallest failing case goes (required)\n"
    "  --same-verdict        a smaller case must fail the same way (WA, TLE, ...)\n"
    "  --seconds=N           time budget (default 300); then the smallest case found\n"
    "                        so far is written\n"
    "  --dot=FILE            also write the case's Graphviz picture to FILE, with\n"
    "                        operation K thick: its first K operations fail the\n"
    "                        same way, its first K-1 do not (K found by halving);\n"
    "                        up to 500 vertices\n"
    "%s"
    "\n"
    "The validator's bounds, passed on to it:\n"
    "  --max-n=N --max-m=M --max-t=T --vmin=A --vmax=B --wmin=A --wmax=B\n"
    "  --zmin=A --zmax=B --no-self-loops --no-parallel-edges\n"
    "\n"
    "Progress goes to standard error, then the expected answer and what COMMAND gave.\n"
    "The same input gives the same case, but for faults that depend on timing.\n"
    "\n"
    "Exit status: 0 a failing case was written; 1 COMMAND does not fail on IN, or IN\n"
    "is not valid, or the case written is too large for --dot to draw; 2 a file\n"
    "cannot be used; 3 the command line cannot be followed; 4 out of memory.\n";

const std::vector<KnownOption> shrink_options = {
    {"solver", 0, "COMMAND"}, {"output", 'o', "FILE"}, {"same-verdict", 0, nullptr},
    {"seconds", 0, "N"},      {"seed", 0, "S"},        {"dot", 0, "FILE"}};

// The validator's own names for the setter's bounds.
const std::vector<KnownOption> bound_options = with_bound_options({});

std::string load(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) fail_file(path.c_str(), "cannot be opened");
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The bounds given, as the validator takes them.
std::vector<std::string> validator_options(const CommandLine &line) {
  std::vector<std::string> passed;
  for (const GivenOption &given : line.options)
    for (const KnownOption &bound : bound_options)
      if (std::strcmp(bound.name, given.known->name) == 0) passed.push_back(bound_word(given));
  return passed;
}

void tell_outcome(const std::string &in, const Trial &trial) {
  std::fprintf(stderr, "expected answer:\n%s\n", trial.expected.c_str());
  std::fprintf(stderr, "COMMAND gave %s", verdict_name(trial.result.verdict));
  if (!trial.result.detail.empty()) std::fprintf(stderr, " (%s)", trial.result.detail.c_str());
  std::fprintf(stderr, " on %s:\n%s\n", in.c_str(), trial.result.output_start.c_str());
}

int run(int argc, char **argv) {
  Tool tool{{"--solver=COMMAND [OPTION]... IN -o SMALL.in"}, nullptr, shrink_options};
  for (const auto *options : {&bound_options, &limit_options})
    tool.options.insert(tool.options.end(), options->begin(), options->end());
  static std::string help;
  help.resize(std::snprintf(nullptr, 0, shrink_help, limit_help));
  help.resize(std::snprintf(help.data(), help.size() + 1, shrink_help, limit_help));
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
  const std::int64_t seconds =
      line.last("seconds") ? integer_value(*line.last("seconds"), 1, 86400 * 7) : 300;
  JudgeSettings settings;
  settings.runner = runner_settings(line, command);
  settings.validator_options = validator_options(line);
  settings.validator = sibling_tool("validate");
  settings.solver = sibling_tool("solver");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);

  const std::string in = line.operands[0];
  const std::string text = load(in);
  Judge judge(settings);
  const Trial first = judge.trial(text, nullptr);
  if (!first.valid) {
    std::fprintf(stderr, "%s: is not valid: %s\n", in.c_str(), first.refusal.c_str());
    return exit_bad_input;
  }
  if (first.result.verdict == Verdict::ok || first.result.verdict == Verdict::fail) {
    std::fprintf(stderr, "%s: COMMAND gets %s on it: there is no failure to shrink\n", in.c_str(),
                 verdict_name(first.result.verdict));
    return 1;
  }
  const Case original = read_case(text, in.c_str());
  std::fprintf(stderr, "shrink: n = %lld, m = %zu, t = %zu, %s on %s\n",
               static_cast<long long>(original.n()), original.edges.size(),
               original.operations.size(), verdict_name(first.result.verdict), in.c_str());
  SearchSettings search_settings;
  search_settings.same_verdict = line.last("same-verdict") != nullptr;
  search_settings.bounds = case_bounds(line, original);
  search_settings.seed = line.last("seed") ? unsigned_value(*line.last("seed")) : 1;
  search_settings.deadline = deadline;
  Search search(judge, original, first, search_settings);
  search.run(stderr);
  if (search.out_of_time()) std::fputs("shrink: the time budget ran out\n", stderr);
  const std::string small = case_text(search.smallest());
  std::ofstream written(output->value, std::ios::binary | std::ios::trunc);
  written << small;
  written.close();
  if (!written) fail_file(output->value.c_str(), "cannot be written");
  tell_outcome(output->value, search.smallest_trial());
  if (const GivenOption *dot = line.last("dot")) {
    // Past the most vertices drawn, the validator's refusal alone is wanted: no trials first.
    const Case &found = search.smallest();
    const std::int64_t operation =
        found.n() > most_pictured_vertices
            ? 0
            : failing_operation(judge, found, search.smallest_trial().result.verdict,
                                first.warnings);
    write_picture(settings.validator, output->value, operation, dot->value);
    if (operation > 0)
      std::fprintf(stderr, "%s: the picture, with operation %lld drawn thick\n", dot->value.c_str(),
                   static_cast<long long>(operation));
    else
      std::fprintf(stderr, "%s: the picture (it fails with no operation)\n", dot->value.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) { return run_tool(run, argc, argv); }
