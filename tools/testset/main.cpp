// The test-set builder's command line: reads the subcommand and its options and runs it.
#include <cstring>
#include <string>
#include <vector>

#include "io/fail.h"
#include "io/options.h"
#include "tools/common/ranges.h"
#include "tools/runner/run_solution.h"
#include "tools/testset/build.h"
#include "tools/testset/commands.h"
#include "tools/testset/report.h"
#include "tools/testset/run.h"
#include "tools/testset/verify.h"

namespace {

const Tool testset_tool = {
    {"build [OPTION]... PLAN DIR", "verify [--plan=PLAN] DIR", "commands [OPTION]... PLAN DIR",
     "make-one [OPTION]... PLAN DIR LINE", "manifest [--plan=PLAN] DIR",
     "run [OPTION]... DIR -- COMMAND...", "report [--results=FILE] DIR -o FILE"},
    "Builds a problem's tests from PLAN, one test per line: \"gen OPTIONS...\" or\n"
    "\"file PATH\" (relative to the plan's folder), perhaps after \"sample\" and\n"
    "\"allow=unique\", \"allow=wrap\" or \"allow=unique,wrap\"; '#' starts a comment.\n"
    "Each test is written, validated strictly, solved, and its answer written; DIR\n"
    "gets SHA256SUMS and tests.json, and the strength table goes to standard output.\n"
    "\n"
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
    "      --allow=LIST    accept these validator warnings in every test:\n"
    "                      unique, wrap or unique,wrap\n"
    "      --plan=PLAN     with verify and manifest: the plan the tests were built\n"
    "                      from\n"
    "  -o, --output=FILE   with report: the page to write\n"
    "      --results=FILE  with report: the run's results to show, the run.json\n"
    "                      that testset run PROBLEM keeps\n"
    "  The validator's bounds, checked in every test:\n"
    "      --max-n=N, --max-m=M, --max-t=T, --vmin=A, --vmax=B, --wmin=A,\n"
    "      --wmax=B, --zmin=A, --zmax=B, --no-self-loops, --no-parallel-edges\n"
    "      --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "With run, each test of DIR's tests.json is run and its answer checked; the\n"
    "runner writes nothing into DIR. COMMAND, after \"--\", is run with no shell.\n",
    with_bound_options({{"layout", 0, "L"},
                        {"force", 0, nullptr},
                        {"allow", 0, "LIST"},
                        {"plan", 0, "PLAN"},
                        {"output", 'o', "FILE"},
                        {"results", 0, "FILE"}}),
};

const char *const status_help =
    "\n"
    "Exit status: 0 done (verify: all match; run: the solution got what --expect\n"
    "says, by default every test OK); 1 a test fails or the plan has a bad line\n"
    "(verify: a mismatch; run: the expectation did not hold); 2 a file cannot be\n"
    "used (run: also a program that cannot be started); 3 the command line cannot\n"
    "be followed; 4 memory. A stopped build or run ends by its signal.\n";

// The tool with run's options (--jobs serves build as well) and their help after its own.
Tool tool_with_runner() {
  static const std::string help =
      std::string(testset_tool.help) + limit_help + report_help + status_help;
  Tool tool = testset_tool;
  tool.help = help.c_str();
  for (const auto *options : {&limit_options, &report_options})
    tool.options.insert(tool.options.end(), options->begin(), options->end());
  return tool;
}

// Whether `given` is one of run's own options (--jobs, which build shares, is not).
bool run_only(const GivenOption &given) {
  if (std::strcmp(given.known->name, "jobs") == 0) return false;
  for (const auto *options : {&limit_options, &report_options})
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
    if (given == nullptr || name == "plan" || name == "output" || name == "results") continue;
    if (name == "layout") {
      if (!read_layout(given->value, settings.layout))
        fail_usage("unknown layout '" + given->value + "' (layouts: plain, kattis, polygon)");
      words.push_back("--layout=" + given->value);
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

int run_subcommand(int argc, char **argv) {
  static const Tool tool = tool_with_runner();  // the options read point into its table
  const CommandLine line = read_command_line(tool, argc, argv);
  if (line.operands.empty())
    fail_usage("a subcommand is needed: build, verify, commands, manifest, run or report");
  const std::string command = line.operands[0];
  BuildSettings settings;
  const std::vector<std::string> making = making_options(line, settings);
  const GivenOption *jobs = line.last("jobs"), *plan = line.last("plan");
  const GivenOption *output = line.last("output"), *results = line.last("results");
  if ((output != nullptr || results != nullptr) && command != "report")
    fail_usage(std::string("--") + (output != nullptr ? "output" : "results") +
               " applies to report");
  if (jobs != nullptr && command != "build" && command != "run")
    fail_usage("--jobs applies to build and run");
  for (const GivenOption &given : line.options)
    if (command != "run" && run_only(given))
      fail_usage("--" + std::string(given.known->name) + " applies to run");
  if (plan != nullptr && command != "verify" && command != "manifest")
    fail_usage("--plan applies to verify and manifest");
  const bool makes = command == "build" || command == "commands" || command == "make-one";
  if (!making.empty() && !makes)
    fail_usage(making.front() + " applies to build, commands and make-one");

  if (command == "run") {
    if (line.operands.size() < 3)
      fail_usage(std::string("usage: ") + program_name() + " run [OPTION]... DIR -- COMMAND...");
    return run_test_set(line.operands[1], {line.operands.begin() + 2, line.operands.end()}, line);
  }
  if (command == "report") {
    expect_operands(line, 1, "report [--results=FILE] DIR -o FILE");
    if (output == nullptr) fail_usage("report needs -o FILE, the page to write");
    write_report(line.operands[1], output->value, results != nullptr ? results->value : "");
    return 0;
  }
  if (command == "verify" || command == "manifest") {
    expect_operands(
        line, 1, command == "verify" ? "verify [--plan=PLAN] DIR" : "manifest [--plan=PLAN] DIR");
    const std::string plan_path = plan != nullptr ? plan->value : "";
    if (command == "manifest") return gather_manifest(line.operands[1], plan_path);
    return verify_tests(line.operands[1], plan_path);
  }
  if (!makes) fail_usage("unknown subcommand '" + command + "'");
  expect_operands(line, command == "make-one" ? 3 : 2,
                  command == "make-one" ? "make-one [OPTION]... PLAN DIR LINE"
                                        : "build|commands [OPTION]... PLAN DIR");
  settings.folder = line.operands[2];
  const Plan tests = read_plan(line.operands[1]);
  if (command == "commands") {
    print_commands(tests, settings, making);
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
