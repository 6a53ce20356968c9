// `run_folder [OPTION]... DIR -- COMMAND...`: the runner over every DIR/NAME.in with its answer
// DIR/NAME.ans, in name order, standing in for the test-set tool that will call run_solution().
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "io/fail.h"
#include "io/options.h"
#include "tools/runner/run_solution.h"

namespace {

int run(int argc, char **argv) {
  Tool tool{{"[OPTION]... DIR -- COMMAND..."}, "Runs COMMAND on DIR/*.in against DIR/*.ans.\n", {}};
  for (const auto *options : {&limit_options, &report_options})
    tool.options.insert(tool.options.end(), options->begin(), options->end());
  const CommandLine line = read_command_line(tool, argc, argv);
  if (line.operands.size() < 2) fail_usage("a folder and a command are needed");
  std::vector<TestCase> tests;
  for (const auto &entry : std::filesystem::directory_iterator(line.operands[0])) {
    const std::filesystem::path path = entry.path();
    if (path.extension() != ".in") continue;
    std::filesystem::path answer = path;
    answer.replace_extension(".ans");
    tests.push_back({path.stem(), path, answer});
  }
  std::sort(tests.begin(), tests.end(),
            [](const TestCase &a, const TestCase &b) { return a.name < b.name; });
  return run_solution(tests, {line.operands.begin() + 1, line.operands.end()}, line);
}

}  // namespace

int main(int argc, char **argv) { return run_tool(run, argc, argv); }
