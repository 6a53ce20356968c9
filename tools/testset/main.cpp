// The test-set builder's command line: reads the subcommand and its options and runs it.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "io/fail.h"
#include "io/options.h"
#include "tools/common/ranges.h"
#include "tools/runner/run_solution.h"
#include "tools/testset/build.h"
#include "tools/testset/commands.h"
#include "tools/testset/judge_all.h"
#include "tools/testset/pack.h"
#include "tools/testset/problem_file.h"
#include "tools/testset/problem_init.h"
#include "tools/testset/problem_line.h"
#include "tools/testset/programs.h"
#include "tools/testset/record.h"
#include "tools/testset/report.h"
#include "tools/testset/run.h"
#include "tools/testset/stress.h"
#include "tools/testset/verify.h"

namespace {

const Tool testset_tool = {
    {"init PROBLEM", "pack [--format=kattis] -o FILE PROBLEM", "build [OPTION]... PLAN DIR",
     "verify [--plan=PLAN] DIR", "commands [OPTION]... PLAN DIR",
     "make-one [OPTION]... PLAN DIR LINE", "manifest [--plan=PLAN] DIR",
     "run [OPTION]... DIR -- COMMAND...", "run [OPTION]... PROBLEM",
     "report [--results=FILE] DIR -o FILE",
     "SUBCOMMAND [OPTION]... PROBLEM [LINE] [-- COMMAND...]"},
    "Builds a problem's tests from PLAN, one test per line: \"gen OPTIONS...\",\n"
    "\"run PROGRAM ARGS...\" (the setter's generator, an executable or a C++ source\n"
    "compiled once into DIR's cache; its standard output is the test) or \"file PATH\"\n"
    "(paths relative to the plan's folder), perhaps after \"sample\" and\n"
    "\"allow=unique\", \"allow=wrap\" or \"allow=unique,wrap\"; '#' starts a comment.\n"
    "\"{seed}\" in a line is replaced by a seed from the line's text and its number\n"
    "among identical lines.\n"
    "Each test is written, validated strictly, solved, and its answer written; DIR\n"
    "gets SHA256SUMS and tests.json, and the strength table goes to standard output.\n"
    "\n"
    "  init       write a new problem folder PROBLEM: a commented problem.yaml at\n"
    "             the defaults, an example plan.txt and the submissions/ folders\n"
    "  build      make every test that is not up to date, N at once\n"
    "  verify     check every file against the manifest and solve every test again,\n"
    "             and name every file no test owns; with --plan, also make every\n"
    "             input again from its line\n"
    "  commands   print one shell command per test (make-one), to run anywhere\n"
    "  make-one   make the test on plan line LINE, as build would\n"
    "  manifest   write SHA256SUMS and tests.json from the tests that are there;\n"
    "             with --plan, name each test of the plan that is not\n"
    "  run        run COMMAND on every test of DIR and judge its answers\n"
    "  report     write DIR's tests, and with --results a run's verdicts and times,\n"
    "             as one self-contained HTML page with plots\n"
    "\n"
    "      --layout=L      plain (01.in, 01.ans), kattis (data/sample, data/secret,\n"
    "                      problem.yaml, validators) or polygon (01, 01.a)\n"
    "  -j, --jobs=N        make N tests at once (default: one per processor)\n"
    "      --force         make every test again, up to date or not\n"
    "      --no-duplicates  fail the build when a test's input is an earlier test's\n"
    "                      (a duplicate is named either way)\n"
    "      --allow=LIST    accept these validator warnings in every test:\n"
    "                      unique, wrap or unique,wrap\n"
    "      --plan=PLAN     with verify and manifest: the plan the tests were built\n"
    "                      from\n"
    "      --override      with a problem folder: a setting given here wins over\n"
    "                      problem.yaml's (refused when it differs otherwise)\n"
    "      --results=FILE  with report: the run's results to show, the run.json\n"
    "                      that testset run PROBLEM keeps (report PROBLEM takes\n"
    "                      PROBLEM/run.json when there is one)\n"
    "  The validator's bounds, checked in every test:\n"
    "      --max-n=N, --max-m=M, --max-t=T, --vmin=A, --vmax=B, --wmin=A,\n"
    "      --wmax=B, --zmin=A, --zmax=B, --no-self-loops, --no-parallel-edges\n"
    "      --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "A problem folder (one holding problem.yaml, no tests.json) stands for PLAN and\n"
    "DIR: its problem.yaml's testset section names the plan (default plan.txt) and\n"
    "the tests' folder (default tests), and gives the bounds, the allowed warnings,\n"
    "the layout, the limits and --stdio to every subcommand. When the bounds change,\n"
    "build validates every test there again and names each that no longer passes.\n"
    "\n"
    "With run, each test of DIR's tests.json is run and its answer checked; the\n"
    "runner writes nothing into DIR. COMMAND, after \"--\", is run with no shell.\n",
    with_bound_options({{"layout", 0, "L"},
                        {"force", 0, nullptr},
                        {"allow", 0, "LIST"},
                        {"plan", 0, "PLAN"},
                        {"override", 0, nullptr},
                        {"no-duplicates", 0, nullptr},
                        {"results", 0, "FILE"}}),
};

const char *const status_help =
    "\n"
    "Exit status: 0 done (verify: all match; run: the solution got what --expect\n"
    "says, by default every test OK; run PROBLEM: every submission got what its\n"
    "folder expects); 1 a test fails or the plan has a bad line (verify: a\n"
    "mismatch; run: an expectation did not hold; build --no-duplicates: a\n"
    "duplicate; stress: no failing instance within the budget); 2 a file cannot be\n"
    "used (run: also a program that cannot be started); 3 the command line cannot\n"
    "be followed; 4 memory. A stopped build or run ends by its signal.\n";

// The tool with run's options (--jobs serves build as well) and their help after its own.
// pack's own options.
const std::vector<KnownOption> pack_options = {{"format", 0, "F"}, {"output", 'o', "FILE"}};

const char *const pack_help =
    "\n"
    "pack writes PROBLEM as a zip a Kattis-style judge or DOMjudge imports as it\n"
    "is: problem.yaml (name, validation, limits), data/sample and data/secret from\n"
    "the built tests, submissions/, and input_validators/ and output_validators/\n"
    "holding this kit's validator and checker beside their run scripts, so that\n"
    "the judge host needs none of the kit's tools. .testset/, SHA256SUMS and\n"
    "tests.json stay out. zip must be on PATH.\n"
    "  --format=F            kattis, the one format (default kattis)\n"
    "  -o, --output=FILE     the zip to write, replaced whole\n";

// `run PROBLEM`'s own options, beside the runner's.
const std::vector<KnownOption> judging_options = {{"solution", 0, "NAME=COMMAND"},
                                                  {"time-factor", 0, "F"}};

const char *const judging_help =
    "\n"
    "With run PROBLEM and no COMMAND, every submission of PROBLEM/submissions/\n"
    "(accepted/, wrong_answer/, time_limit_exceeded/, run_time_error/,\n"
    "memory_limit_exceeded/: the folder is the verdict expected; a C++ source is\n"
    "compiled, a .py run with python3, anything else run as it is) runs over every\n"
    "test; then a matrix of verdicts and times, a summary per submission, whether\n"
    "each got what its folder expects, the time margins and a suggested time limit.\n"
    "The JSON report is kept in PROBLEM/run.json.\n"
    "  --solution=NAME=COMMAND  run COMMAND too, expecting what --expect says\n"
    "                        (default ok)\n"
    "  --time-factor=F       the suggested time limit is the slowest accepted run\n"
    "                        times F, rounded up to a tenth (default 2)\n";

Tool tool_with_runner() {
  static const std::string help =
      std::string(testset_tool.help) + limit_help + report_help + judging_help + status_help;
  Tool tool = testset_tool;
  tool.help = help.c_str();
  for (const auto *options :
       {&limit_options, &report_options, &judging_options, &pack_options, &stress_options})
    tool.options.insert(tool.options.end(), options->begin(), options->end());
  return tool;
}

// Whether `given` is one of run's own options (--jobs, which build shares, is not; nor, for
// stress, the limits and --solution).
bool run_only(const GivenOption &given, const std::string &command) {
  if (std::strcmp(given.known->name, "jobs") == 0) return false;
  if (command == "stress") {
    if (std::strcmp(given.known->name, "solution") == 0) return false;
    for (const KnownOption &known : limit_options)
      if (std::strcmp(known.name, given.known->name) == 0) return false;
  }
  for (const auto *options : {&limit_options, &report_options, &judging_options})
    for (const KnownOption &known : *options)
      if (std::strcmp(known.name, given.known->name) == 0) return true;
  return false;
}

// The options that say how tests are made, as words in the table's order (the last of each
// given): the same settings always give the same words, and so the same build key.
std::vector<std::string> making_options(const CommandLine &line, BuildSettings &settings) {
  std::vector<std::string> words;
  for (const KnownOption &known : testset_tool.options) {
    const GivenOption *given = line.last(known.name);
    const std::string name = known.name;
    if (given == nullptr || name == "plan" || name == "override" || name == "results") continue;
    if (name == "layout") {
      if (!read_layout(given->value, settings.layout))
        fail_usage("unknown layout '" + given->value + "' (layouts: plain, kattis, polygon)");
      words.push_back("--layout=" + given->value);
    } else if (name == "no-duplicates") {
      settings.no_duplicates = true;
      words.push_back("--no-duplicates");
    } else if (name == "force") {
      settings.force = true;
      words.push_back("--force");
    } else if (name == "allow") {
      if (add_allowed(given->value, settings.allowed))
        fail_usage("--allow takes unique, wrap or unique,wrap, not '" + given->value + "'");
      words.push_back("--allow=" + settings.allowed.text());
    } else {
      settings.bounds.push_back(bound_word(*given));
      words.push_back(settings.bounds.back());
    }
  }
  // A range no input can meet would fail every test: refused, as the validator refuses it.
  for (const RangeOptions *range : range_options) read_range(line, *range);
  return words;
}

void expect_operands(const CommandLine &line, std::size_t count, const char *synopsis) {
  if (line.operands.size() != count + 1)
    fail_usage(std::string("usage: ") + program_name() + " " + synopsis);
}

// The subcommand's operands with a problem folder in place of its plan and test folder, and the
// folder's settings before the command line's, when the operand after the subcommand is one;
// `plan` becomes the folder's for verify and manifest. Unchanged otherwise.
CommandLine resolve_problem(const CommandLine &line, const std::vector<KnownOption> &options,
                            std::string &plan, std::optional<ProblemSettings> &found) {
  const std::string &command = line.operands[0];
  const std::size_t count = line.operands.size();
  const bool run = command == "run" || command == "stress", one = command == "make-one";
  const bool folder_form = run || (one ? count == 3 : count == 2);
  if (count < 2 || !folder_form || !is_problem_folder(line.operands[1])) {
    if (line.last("override") != nullptr) fail_usage("--override applies to a problem folder");
    return line;
  }
  ProblemSettings problem = read_problem(line.operands[1]);
  found = problem;
  const bool makes = command == "build" || command == "commands" || one;
  // pack takes the bounds for its input validator.
  if (!makes && command != "pack" && command != "stress") problem.making.clear();
  if (!run) problem.limits.clear();
  CommandLine resolved = with_problem_settings(line, problem, options);
  resolved.operands = {command};
  if (makes) resolved.operands.push_back(problem.plan_path());
  resolved.operands.push_back(problem.tests_path());
  resolved.operands.insert(resolved.operands.end(), line.operands.begin() + 2, line.operands.end());
  if (plan.empty() && (command == "verify" || command == "manifest")) plan = problem.plan_path();
  return resolved;
}

// `run PROBLEM`: the folder's submissions and those of --solution, judged over its tests.
int judge_problem(const ProblemSettings &problem, const CommandLine &line) {
  std::optional<Verdict> expected = Verdict::ok;
  if (const GivenOption *option = line.last("expect")) expected = verdict_named(option->value);
  if (!expected) fail_usage("--expect takes ok, wa, pe, tle, mle, ole, re or fail");
  double factor = 2;
  if (const GivenOption *option = line.last("time-factor")) {
    char *end = nullptr;
    factor = std::strtod(option->value.c_str(), &end);
    if (end == option->value.c_str() || *end != '\0' || !(factor >= 1) || factor > 100)
      fail_usage("--time-factor takes a number from 1 to 100, not '" + option->value + "'");
  }
  std::vector<Submission> submissions = folder_submissions(
      problem.folder, records_folder(problem.tests_path()) + "/cache", problem.compile);
  for (const GivenOption &given : line.options)
    if (std::strcmp(given.known->name, "solution") == 0)
      submissions.push_back(named_submission(given.value, *expected));
  return judge_submissions(problem.tests_path(), submissions, line, factor,
                           problem.folder + "run.json");
}

int run_subcommand(int argc, char **argv) {
  static const Tool tool = tool_with_runner();  // the options read point into its table
  const CommandLine given_line = read_command_line(tool, argc, argv);
  if (given_line.operands.empty())
    fail_usage("a subcommand is needed: init, build, verify, commands, manifest, run or report");
  const std::string command = given_line.operands[0];
  {
    BuildSettings unused;
    const std::vector<std::string> making = making_options(given_line, unused);
    const GivenOption *jobs = given_line.last("jobs"), *plan = given_line.last("plan");
    if (jobs != nullptr && command != "build" && command != "run")
      fail_usage("--jobs applies to build and run");
    for (const GivenOption &given : given_line.options)
      if (command != "run" && run_only(given, command))
        fail_usage("--" + std::string(given.known->name) + " applies to run");
    if (plan != nullptr && command != "verify" && command != "manifest")
      fail_usage("--plan applies to verify and manifest");
    const bool makes = command == "build" || command == "commands" || command == "make-one";
    if (!making.empty() && !makes)
      fail_usage(making.front() + " applies to build, commands and make-one");
  }
  if (command == "init") {
    if (!given_line.options.empty()) fail_usage("init takes no option");
    expect_operands(given_line, 1, "init PROBLEM");
    init_problem(given_line.operands[1]);
    return 0;
  }
  std::string plan_path = given_line.last("plan") ? given_line.last("plan")->value : "";
  std::optional<ProblemSettings> problem;
  const CommandLine line = resolve_problem(given_line, tool.options, plan_path, problem);
  const std::string compile = problem ? problem->compile : default_compile;
  const bool judging = command == "run" && problem && line.operands.size() == 2;
  const bool stressing = command == "stress";
  for (const KnownOption &known : judging_options)
    if (line.last(known.name) != nullptr && !judging &&
        !(stressing && std::strcmp(known.name, "solution") == 0))
      fail_usage("--" + std::string(known.name) + " applies to run PROBLEM with no COMMAND");
  for (const KnownOption &known : stress_options)
    if (line.last(known.name) != nullptr && !stressing)
      fail_usage("--" + std::string(known.name) + " applies to stress");
  BuildSettings settings;
  const std::vector<std::string> making = making_options(line, settings);
  const GivenOption *jobs = line.last("jobs");
  if (line.last("results") != nullptr && command != "report")
    fail_usage("--results applies to report");
  const bool makes = command == "build" || command == "commands" || command == "make-one";

  for (const KnownOption &known : pack_options)
    if (line.last(known.name) != nullptr && command != "pack" &&
        !((stressing || command == "report") && std::strcmp(known.name, "output") == 0))
      fail_usage("--" + std::string(known.name) + " applies to pack" +
                 (std::strcmp(known.name, "output") == 0 ? ", stress and report" : ""));
  if (stressing) {
    if (!problem || line.operands.size() != 2)
      fail_usage(std::string("usage: ") + program_name() +
                 " stress [OPTION]... PROBLEM (a folder holding problem.yaml)");
    return stress_problem(*problem, line, settings.bounds);
  }
  if (judging) return judge_problem(*problem, line);
  if (command == "pack") {
    if (!problem || line.operands.size() != 2)
      fail_usage(std::string("usage: ") + program_name() +
                 " pack [--format=kattis] -o FILE PROBLEM (a folder holding problem.yaml)");
    if (const GivenOption *format = line.last("format"); format && format->value != "kattis")
      fail_usage("--format takes kattis, not '" + format->value + "'");
    const GivenOption *output = line.last("output");
    if (output == nullptr) fail_usage("pack needs -o FILE, the zip to write");
    pack_problem(*problem, settings.bounds, output->value);
    return 0;
  }
  if (command == "report") {
    expect_operands(line, 1, "report [--results=FILE] DIR -o FILE");
    const GivenOption *output = line.last("output"), *results = line.last("results");
    if (output == nullptr) fail_usage("report needs -o FILE, the page to write");
    // A problem folder's report shows the last run of its submissions, when there was one.
    std::string results_path = results != nullptr ? results->value : "";
    if (results == nullptr && problem && access((problem->folder + "run.json").c_str(), F_OK) == 0)
      results_path = problem->folder + "run.json";
    write_report(line.operands[1], output->value, results_path);
    return 0;
  }
  if (command == "run") {
    if (line.operands.size() < 3)
      fail_usage(std::string("usage: ") + program_name() + " run [OPTION]... DIR -- COMMAND...");
    return run_test_set(line.operands[1], {line.operands.begin() + 2, line.operands.end()}, line);
  }
  if (command == "verify" || command == "manifest") {
    expect_operands(
        line, 1, command == "verify" ? "verify [--plan=PLAN] DIR" : "manifest [--plan=PLAN] DIR");
    if (command == "manifest") return gather_manifest(line.operands[1], plan_path);
    return verify_tests(line.operands[1], plan_path, compile);
  }
  if (!makes) fail_usage("unknown subcommand '" + command + "'");
  expect_operands(line, command == "make-one" ? 3 : 2,
                  command == "make-one" ? "make-one [OPTION]... PLAN DIR LINE"
                                        : "build|commands [OPTION]... PLAN DIR");
  settings.folder = line.operands[2];
  Plan tests = read_plan(line.operands[1]);
  prepare_programs(tests, records_folder(settings.folder) + "/cache", compile);
  if (command == "commands") {
    print_commands(tests, settings, making, problem ? problem->folder : "");
    return 0;
  }
  if (command == "make-one") {
    make_one(tests, settings, line.operands[3]);
    return 0;
  }
  return build_tests(
      tests, settings,
      jobs != nullptr ? static_cast<int>(integer_value(*jobs, 1, 1024)) : default_jobs());
}

// Standard output is flushed before the status is given, so that a table that cannot be written
// is refused too.
int run(int argc, char **argv) {
  const int status = run_subcommand(argc, argv);
  finish_standard_output();
  return status;
}

}  // namespace

int main(int argc, char **argv) { return run_tool(run, argc, argv); }
