// testset's help texts, whole and per subcommand, joined once from the pieces below.
#include "tools/testset/help.h"

#include <map>

#include "tools/common/ranges.h"
#include "tools/runner/run_solution.h"
#include "tools/testset/stress.h"

namespace {

// Opens the whole help and build's own. Adjacent literals make one string, and each piece from
// here on ends its last line itself, because joined() puts nothing between pieces; a piece without
// its final "\n" would run into the next one.
const char *const plan_text =
    "Builds a problem's tests from PLAN, one test per line: \"gen OPTIONS...\",\n"
    "\"run PROGRAM ARGS...\" (the setter's generator, an executable or a C++ source\n"
    "compiled once into DIR's cache; its standard output is the test) or \"file PATH\"\n"
    "(paths relative to the plan's folder), perhaps after \"sample\" and\n"
    "\"allow=unique\", \"allow=wrap\" or \"allow=unique,wrap\"; '#' starts a comment.\n"
    "\"{seed}\" in a line is replaced by a seed from the line's text and its number\n"
    "among identical lines.\n"
    "Each test is written, validated strictly, solved, and its answer written; DIR\n"
    "gets SHA256SUMS and tests.json, and the strength table goes to standard output.\n";

// Shown by init --help alone: the whole help covers init with its line in subcommands_text. The
// same holds for verify_text, commands_text, make_one_text, manifest_text and report_text below.
const char *const init_text =
    "Writes a new problem folder PROBLEM: a commented problem.yaml at the defaults,\n"
    "an example plan.txt and the submissions/ folders. It takes no option.\n";
const char *const verify_text =
    "Checks every file of DIR against the manifest, solves every test again, and\n"
    "names every file no test owns; with --plan, also makes every input again from\n"
    "its line.\n";
const char *const commands_text =
    "Prints one shell command per test, a make-one line that makes that test as\n"
    "build would, to run anywhere that shares DIR (GNU parallel, a job array).\n";
const char *const make_one_text = "Makes the test on plan line LINE, as build would.\n";
const char *const manifest_text =
    "Writes SHA256SUMS and tests.json from the tests that are there; with --plan,\n"
    "names each test of the plan that is not.\n";
const char *const report_text =
    "Writes DIR's tests, and with --results a run's verdicts and times, as one\n"
    "self-contained HTML page with plots.\n";

// Each name here needs its entry in every_help() and its branch in main.cpp. A name without an
// entry gets the whole help, and subcommand_tool() then takes it for no subcommand at all.
const char *const subcommands_text =
    "  init                  write a new problem folder PROBLEM\n"
    "  build                 make every test that is not up to date, N at once\n"
    "  verify                check every file against the manifest and solve every\n"
    "                        test again\n"
    "  commands              print one shell command per test (make-one), to run\n"
    "                        anywhere\n"
    "  make-one              make the test on plan line LINE, as build would\n"
    "  manifest              write SHA256SUMS and tests.json from the tests that are\n"
    "                        there\n"
    "  run                   run COMMAND, or every submission of PROBLEM, on every\n"
    "                        test and judge its answers\n"
    "  stress                look for a small instance a solution fails on\n"
    "  pack                  write PROBLEM as a zip for a Kattis-style judge\n"
    "  report                write the tests and a run's results as a web page\n"
    "With a subcommand before it, --help shows that subcommand's options alone.\n";

// How tests are made: build, commands and make-one.
const char *const making_text =
    "      --layout=L        plain (01.in, 01.ans), kattis (data/sample,\n"
    "                        data/secret, problem.yaml, validators) or polygon (01,\n"
    "                        01.a)\n"
    "  -j, --jobs=N          with build: make N tests at once (default: one per\n"
    "                        processor)\n"
    "      --force           make every test again, up to date or not\n"
    "      --no-duplicates   fail the build when a test's input is an earlier test's\n"
    "                        (a duplicate is named either way)\n"
    "      --allow=LIST      accept these validator warnings in every test: unique,\n"
    "                        wrap or unique,wrap\n"
    "The validator's bounds, checked in every test:\n";

// Goes where a problem folder's settings can meet the command line's: the making subcommands, run
// and the whole help. resolve_problem() refuses the option when the operand is no problem folder.
const char *const override_text =
    "      --override        with a problem folder: a setting given here wins over\n"
    "                        problem.yaml's (refused when it differs otherwise)\n";

// Shared by verify, manifest and the whole help. Those are the two subcommands run_subcommand()
// accepts --plan for; the making ones take the plan as an operand instead.
const char *const plan_option_text =
    "      --plan=PLAN       with verify and manifest: the plan the tests were built\n"
    "                        from\n";

// The PROBLEM/run.json named here is the path judge_problem() writes and the report branch of
// run_subcommand() looks for, so a new name has to change in all three places.
const char *const results_text =
    "      --results=FILE    with report: the run's results to show, the run.json\n"
    "                        that testset run PROBLEM keeps (report PROBLEM takes\n"
    "                        PROBLEM/run.json when there is one)\n";
const char *const page_text = "  -o, --output=FILE     the page to write, replaced whole\n";

const char *const common_text =
    "      --help            show this help and exit\n"
    "      --version         show the version and exit\n";

const char *const folder_text =
    "A problem folder (one holding problem.yaml, no tests.json) stands for PLAN and\n"
    "DIR: its problem.yaml's testset section names the plan (default plan.txt) and\n"
    "the tests' folder (default tests), and gives the bounds, the allowed warnings,\n"
    "the layout, the limits and --stdio to every subcommand. When the bounds change,\n"
    "build validates every test there again and names each that no longer passes.\n";

const char *const run_text =
    "With run, each test of DIR's tests.json is run and its answer checked; the\n"
    "runner writes nothing into DIR. COMMAND, after \"--\", is run with no shell.\n";

// The default factor 2 is set in judge_problem(), which also holds F to 1 through 100, and the
// rounding is done by suggested_time_limit(). Nothing ties this text to them, so a change there
// needs one here. With F = 2, a slowest accepted run of 1.23 s gives 2.46, shown as 2.5.
const char *const judging_text =
    "With run PROBLEM and no COMMAND, every submission of PROBLEM/submissions/\n"
    "(accepted/, wrong_answer/, time_limit_exceeded/, run_time_error/,\n"
    "memory_limit_exceeded/: the folder is the verdict expected; a C++ source is\n"
    "compiled, a .py run with python3, anything else run as it is) runs over every\n"
    "test; then a matrix of verdicts and times, a summary per submission, whether\n"
    "each got what its folder expects, the time margins and a suggested time limit.\n"
    "The JSON report is kept in PROBLEM/run.json.\n"
    "      --solution=NAME=COMMAND\n"
    "                        run COMMAND too, expecting what --expect says (default\n"
    "                        ok)\n"
    "      --time-factor=F   the suggested time limit is the slowest accepted run\n"
    "                        times F, rounded up to a tenth (default 2)\n";

const char *const pack_text =
    "pack writes PROBLEM as a zip a Kattis-style judge or DOMjudge imports as it\n"
    "is: problem.yaml (name, validation, limits), data/sample and data/secret from\n"
    "the built tests, submissions/, and input_validators/ and output_validators/\n"
    "holding this kit's validator and checker beside their run scripts, so that\n"
    "the judge host needs none of the kit's tools. .testset/, SHA256SUMS and\n"
    "tests.json stay out. zip must be on PATH.\n"
    "      --format=F        kattis, the one format (default kattis)\n"
    "  -o, --output=FILE     the zip to write, replaced whole\n";

// Last in every help text, and so it begins with its own empty line; the joins put no "\n" before
// it. The 0 and 1 for run PROBLEM are what judge_submissions() returns.
const char *const status_text =
    "\n"
    "Exit status: 0 done (verify: all match; run: the solution got what --expect\n"
    "says, by default every test OK; run PROBLEM: every submission got what its\n"
    "folder expects); 1 a test fails or the plan has a bad line (verify: a\n"
    "mismatch; run: an expectation did not hold; build --no-duplicates: a\n"
    "duplicate; stress: no failing instance within the budget); 2 a file cannot be\n"
    "used (run: also a program that cannot be started); 3 the command line cannot\n"
    "be followed; 4 memory. A stopped build or run ends by its signal.\n";

// Appends the pieces in order with nothing between them, so callers pass "\n" where they want an
// empty line. The pointers are read only during the call, which lets callers hand in c_str() of a
// local string.
std::string joined(std::initializer_list<const char *> pieces) {
  std::string text;
  for (const char *piece : pieces) text += piece;
  return text;
}

// Fills the map testset_help() keeps: the key is the subcommand's name as typed, and "" holds the
// whole help. Each entry pairs the usage lines, without the program's name, with the text that
// follows them.
std::map<std::string, SubcommandHelp> every_help() {
  // The tail shared by build, commands and make-one. bound_options_help comes straight after
  // making_text because that piece ends with the heading of the bounds.
  const std::string making =
      joined({making_text, bound_options_help, override_text, common_text, "\n", folder_text});
  // The runner's own option texts, joined once for the whole help and for run. stress takes
  // limit_help alone, since run_only() lets it have the limits but not the report options.
  const std::string runner = joined({limit_help, report_help});
  std::map<std::string, SubcommandHelp> help;
  // The first list gives the usage lines, the second the body. The last usage line stands for the
  // problem folder form, which the entries below spell out for each subcommand that has it.
  help[""] = {
      {"init PROBLEM", "build [OPTION]... PLAN DIR", "verify [--plan=PLAN] DIR",
       "commands [OPTION]... PLAN DIR", "make-one [OPTION]... PLAN DIR LINE",
       "manifest [--plan=PLAN] DIR", "run [OPTION]... DIR -- COMMAND...", "run [OPTION]... PROBLEM",
       "stress [OPTION]... -o FILE PROBLEM", "pack [--format=kattis] -o FILE PROBLEM",
       "report [--results=FILE] DIR -o FILE",
       "SUBCOMMAND [OPTION]... PROBLEM [LINE] [-- COMMAND...]"},
      joined({plan_text,        "\n",          subcommands_text, "\n",           making_text,
              plan_option_text, override_text, results_text,     common_text,    "\n",
              folder_text,      "\n",          run_text,         runner.c_str(), "\n",
              judging_text,     "\n",          pack_text,        "\n",           stress_help,
              status_text})};
  help["init"] = {{"init PROBLEM"}, joined({init_text, "\n", common_text, status_text})};
  // Two usage lines, for the two forms resolve_problem() tells apart by the number of operands: a
  // plan with a folder, or a problem folder alone.
  help["build"] = {{"build [OPTION]... PLAN DIR", "build [OPTION]... PROBLEM"},
                   joined({plan_text, "\n", making.c_str(), status_text})};
  help["commands"] = {{"commands [OPTION]... PLAN DIR", "commands [OPTION]... PROBLEM"},
                      joined({commands_text, "\n", making.c_str(), status_text})};
  help["make-one"] = {{"make-one [OPTION]... PLAN DIR LINE", "make-one [OPTION]... PROBLEM LINE"},
                      joined({make_one_text, "\n", making.c_str(), status_text})};
  help["verify"] = {{"verify [--plan=PLAN] DIR", "verify PROBLEM"},
                    joined({verify_text, "\n", plan_option_text, common_text, status_text})};
  help["manifest"] = {{"manifest [--plan=PLAN] DIR", "manifest PROBLEM"},
                      joined({manifest_text, "\n", plan_option_text, common_text, status_text})};
  help["run"] = {{"run [OPTION]... DIR -- COMMAND...", "run [OPTION]... PROBLEM"},
                 joined({run_text, runner.c_str(), "\n", judging_text, override_text, common_text,
                         status_text})};
  help["stress"] = {{"stress [OPTION]... -o FILE PROBLEM"},
                    joined({stress_help, limit_help, common_text, status_text})};
  help["pack"] = {{"pack [--format=kattis] -o FILE PROBLEM"},
                  joined({pack_text, common_text, status_text})};
  help["report"] = {{"report [--results=FILE] DIR -o FILE", "report PROBLEM -o FILE"},
                    joined({report_text, "\n", results_text, page_text, common_text, status_text})};
  return help;
}

}  // namespace

// Unknown names get the very entry stored under "", not a copy. subcommand_tool() compares the
// addresses of two results to tell whether a name is a subcommand, so returning by value would
// break that test.
const SubcommandHelp &testset_help(const std::string &name) {
  // Built on the first call and kept to the end of the process. tool_for() stores text.c_str() in
  // a Tool, so the map must not be changed after that.
  static const std::map<std::string, SubcommandHelp> help = every_help();
  const auto found = help.find(name);
  return found != help.end() ? found->second : help.at("");
}
