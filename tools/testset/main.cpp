// The test-set builder's command line: reads the subcommand and its options and runs it.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "io/fail.h"
#include "io/options.h"
#include "tools/common/ranges.h"
#include "tools/runner/run_solution.h"
#include "tools/testset/build.h"
#include "tools/testset/commands.h"
#include "tools/testset/help.h"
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

// The options of making tests and of the folder's settings, the validator's bounds among them.
const std::vector<KnownOption> testset_options = with_bound_options({{"layout", 0, "L"},
                                                                     {"force", 0, nullptr},
                                                                     {"allow", 0, "LIST"},
                                                                     {"plan", 0, "PLAN"},
                                                                     {"override", 0, nullptr},
                                                                     {"no-duplicates", 0, nullptr},
                                                                     {"results", 0, "FILE"}});

// pack's own options.
const std::vector<KnownOption> pack_options = {{"format", 0, "F"}, {"output", 'o', "FILE"}};

// `run PROBLEM`'s own options, beside the runner's.
const std::vector<KnownOption> judging_options = {{"solution", 0, "NAME=COMMAND"},
                                                  {"time-factor", 0, "F"}};

// The tool with every subcommand's options (--jobs serves build and run), and the help of the
// subcommand `name` (the whole help when it is none).
Tool tool_for(const std::string &name) {
  // A reference, because the Tool keeps text.c_str(): it points into the map testset_help() holds
  // for the whole process, where a local copy's text would be gone on return.
  const SubcommandHelp &help = testset_help(name);
  Tool tool = {help.synopses, help.text.c_str(), testset_options};
  // Every subcommand's table holds all these options, so a misplaced one is still read and
  // run_subcommand() can say where it applies.
  for (const auto *options :
       {&limit_options, &report_options, &judging_options, &pack_options, &stress_options})
    tool.options.insert(tool.options.end(), options->begin(), options->end());
  return tool;
}

const Tool *subcommand_tool(const std::string &name) {
  // Pointers into this map stay good while more tools are added, since std::map does not move its
  // elements. try_emplace keeps the first Tool stored for a name.
  static std::map<std::string, Tool> tools;
  // Equal addresses mean that testset_help() fell back to the whole help.
  if (&testset_help(name) == &testset_help("")) return nullptr;
  return &tools.try_emplace(name, tool_for(name)).first->second;
}

// Whether `given` is one of run's own options (--jobs, which build shares, is not; nor, for
// stress, the limits and --solution).
bool run_only(const GivenOption &given, const std::string &command) {
  // Has to come before the tables are searched, since --jobs is also among the runner's options.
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
  // run_subcommand() calls this twice: on the line as typed, to see what the user gave, and on the
  // line with the folder's settings, to fill the `settings` that are used. An option's word and
  // its field in `settings` are set in the same branch.
  std::vector<std::string> words;
  for (const KnownOption &known : testset_options) {
    const GivenOption *given = line.last(known.name);
    const std::string name = known.name;
    // These three do not change how a test is made, so they stay out of the words and of the build
    // key.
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
      // add_allowed() returns true for a list it refuses, the opposite of read_layout().
      if (add_allowed(given->value, settings.allowed))
        fail_usage("--allow takes unique, wrap or unique,wrap, not '" + given->value + "'");
      words.push_back("--allow=" + settings.allowed.text());
    } else {
      // Whatever reaches this branch is taken for a bound, so a new option in testset_options that
      // is no bound needs its own branch or a place in the skip above.
      settings.bounds.push_back(bound_word(*given));
      words.push_back(settings.bounds.back());
    }
  }
  // A range no input can meet would fail every test: refused, as the validator refuses it.
  for (const RangeOptions *range : range_options) read_range(line, *range);
  return words;
}

void expect_operands(const CommandLine &line, std::size_t count, const char *synopsis) {
  // The subcommand itself is operand 0, hence the + 1: build PLAN DIR has count 2 and three
  // operands.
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
  // The operand count tells the forms apart: make-one PROBLEM LINE has 3 operands and make-one
  // PLAN DIR LINE has 4, build PROBLEM has 2 and build PLAN DIR 3. For run and stress the count
  // does not matter, as COMMAND may follow.
  const bool folder_form = run || (one ? count == 3 : count == 2);
  // The count is tested first, so operands[1] is read only when it exists.
  if (count < 2 || !folder_form || !is_problem_folder(line.operands[1])) {
    if (line.last("override") != nullptr) fail_usage("--override applies to a problem folder");
    return line;
  }
  ProblemSettings problem = read_problem(line.operands[1]);
  // Copied before the clearing below, so the caller gets the folder's full settings while the line
  // gets only those its subcommand uses.
  found = problem;
  const bool makes = command == "build" || command == "commands" || one;
  // pack takes the bounds for its input validator.
  if (!makes && command != "pack" && command != "stress") problem.making.clear();
  if (!run) problem.limits.clear();
  CommandLine resolved = with_problem_settings(line, problem, options);
  // Rebuilt in the order of the plain form: make-one PROBLEM 7 becomes make-one, plan, tests, 7,
  // and run PROBLEM COMMAND becomes run, tests, COMMAND. The later branches can then read the same
  // positions for both forms.
  resolved.operands = {command};
  if (makes) resolved.operands.push_back(problem.plan_path());
  resolved.operands.push_back(problem.tests_path());
  resolved.operands.insert(resolved.operands.end(), line.operands.begin() + 2, line.operands.end());
  // A --plan given on the command line wins, as `plan` is then not empty.
  if (plan.empty() && (command == "verify" || command == "manifest")) plan = problem.plan_path();
  return resolved;
}

// `run PROBLEM`: the folder's submissions and those of --solution, judged over its tests.
int judge_problem(const ProblemSettings &problem, const CommandLine &line) {
  // Goes to the --solution submissions only; folder_submissions() is not given it. Empty after
  // verdict_named() means an unknown name.
  std::optional<Verdict> expected = Verdict::ok;
  if (const GivenOption *option = line.last("expect")) expected = verdict_named(option->value);
  if (!expected) fail_usage("--expect takes ok, wa, pe, tle, mle, ole, re or fail");
  double factor = 2;
  if (const GivenOption *option = line.last("time-factor")) {
    char *end = nullptr;
    factor = std::strtod(option->value.c_str(), &end);
    // Refuses text with no number at its start, text after the number ("2x"), and values outside 1
    // to 100. The test is written as !(factor >= 1) so that NaN, for which >= is false, is refused
    // too.
    if (end == option->value.c_str() || *end != '\0' || !(factor >= 1) || factor > 100)
      fail_usage("--time-factor takes a number from 1 to 100, not '" + option->value + "'");
  }
  std::vector<Submission> submissions = folder_submissions(
      problem.folder, records_folder(problem.tests_path()) + "/cache", problem.compile);
  // Walks all the given options instead of taking line.last(), so --solution can be repeated; its
  // entries follow the folder's in the order given.
  for (const GivenOption &given : line.options)
    if (std::strcmp(given.known->name, "solution") == 0)
      submissions.push_back(named_submission(given.value, *expected));
  // Nothing is put between folder and file name, so problem.folder must end in '/'.
  return judge_submissions(problem.tests_path(), submissions, line, factor,
                           problem.folder + "run.json");
}

// Works in a fixed order: options are checked against the subcommand on the line as typed, init is
// run, a problem folder is resolved into plan and tests, the remaining checks are made on the
// resolved line, and then the branch for the subcommand does its work and gives the status.
int run_subcommand(int argc, char **argv) {
  // The options read point into its table; `testset SUBCOMMAND --help` shows that one's help.
  static const Tool tool = [] {
    Tool whole = tool_for("");
    whole.subcommand = subcommand_tool;
    return whole;
  }();
  const CommandLine given_line = read_command_line(tool, argc, argv);
  if (given_line.operands.empty())
    fail_usage(
        "a subcommand is needed: init, build, verify, commands, make-one, manifest, run, stress, "
        "pack or report");
  const std::string command = given_line.operands[0];
  {
    // These checks use the line as typed and throw the settings away. After resolve_problem() the
    // folder's own bounds and limits would look like options the user gave, and be refused for a
    // subcommand that may not be given them.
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
  // Handled before resolve_problem(), because the folder it names need not hold a problem yet.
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
  // After resolution, run PROBLEM has two operands, run and the tests' folder; a third means a
  // COMMAND was given, which then runs as it would over a plain test folder.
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
  // Now with the folder's settings in the line. For pack and stress the bounds can only come from
  // there, since typed ones were refused above.
  const std::vector<std::string> making = making_options(line, settings);
  const GivenOption *jobs = line.last("jobs");
  if (line.last("results") != nullptr && command != "report")
    fail_usage("--results applies to report");
  const bool makes = command == "build" || command == "commands" || command == "make-one";

  // --output is in pack's table but serves three subcommands, so it alone is let through for
  // stress and report.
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
    // A --results given on the command line wins; otherwise run.json is taken if it exists, and
    // results_path stays empty when it does not.
    if (results == nullptr && problem && access((problem->folder + "run.json").c_str(), F_OK) == 0)
      results_path = problem->folder + "run.json";
    write_report(line.operands[1], output->value, results_path);
    return 0;
  }
  if (command == "run") {
    if (line.operands.size() < 3)
      fail_usage(std::string("usage: ") + program_name() + " run [OPTION]... DIR -- COMMAND...");
    // Operands 2 and on are COMMAND with its arguments, so at least three operands are needed.
    return run_test_set(line.operands[1], {line.operands.begin() + 2, line.operands.end()}, line);
  }
  if (command == "verify" || command == "manifest") {
    expect_operands(
        line, 1, command == "verify" ? "verify [--plan=PLAN] DIR" : "manifest [--plan=PLAN] DIR");
    if (command == "manifest") return gather_manifest(line.operands[1], plan_path);
    return verify_tests(line.operands[1], plan_path, compile);
  }
  // Every other known subcommand has returned by now, so a name that makes nothing is unknown.
  if (!makes) fail_usage("unknown subcommand '" + command + "'");
  expect_operands(line, command == "make-one" ? 3 : 2,
                  command == "make-one" ? "make-one [OPTION]... PLAN DIR LINE"
                                        : "build|commands [OPTION]... PLAN DIR");
  settings.folder = line.operands[2];
  Plan tests = read_plan(line.operands[1]);
  // Comes before all three branches below, which work on the plan after this step. The cache
  // folder is formed as in judge_problem(), so both use the same one for the same tests' folder.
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
