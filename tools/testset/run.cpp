// The manifest's tests as the runner takes them; the runs themselves dominate.
#include "tools/testset/run.h"

#include "tools/runner/run_solution.h"
#include "tools/testset/manifest.h"

int run_test_set(const std::string &folder, const std::vector<std::string> &command,
                 const CommandLine &line) {
  std::vector<TestCase> tests;
  for (const TestRecord &record : read_manifest(folder))
    tests.push_back({record.name, folder + "/" + record.input, folder + "/" + record.answer,
                     record.input_sha256, record.answer_sha256});
  return run_solution(tests, command, line);
}
