// A compiled program is named by the digest of its source and flags, and lands by rename: two
// builds, or make-one on many machines, never see half of one.
#include "tools/testset/programs.h"

#include <unistd.h>

#include <stdexcept>

#include "io/fail.h"
#include "tools/common/child_complaint.h"
#include "tools/common/process.h"
#include "tools/common/sha256.h"
#include "tools/common/words.h"
#include "tools/runner/run_solution.h"
#include "tools/testset/files.h"

namespace {

bool is_source(const std::string &path) {
  for (const char *suffix : {".cpp", ".cc", ".cxx", ".C"}) {
    const std::string end = suffix;
    if (path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
      return true;
  }
  return false;
}

void compile(const PlannedTest &test, const std::string &plan_path,
             const std::vector<std::string> &compiler) {
  const std::string partial = test.executable + ".part" + std::to_string(getpid());
  ChildRun run{compiler, "", "", "", {}};
  run.argv[0] = program_path(run.argv[0]);
  run.argv.insert(run.argv.end(), {test.program, "-o", partial});
  const ChildExit exit = run_child(run);
  if (exit.status != 0) {
    remove_file(partial);
    throw Refusal(exit_bad_input, std::string(program_name()) + ": " + plan_path + ": line " +
                                      std::to_string(test.line) + ": " + test.program +
                                      " does not compile: " + complaint(run, exit));
  }
  move_into_place(partial, test.executable);
}

}  // namespace

void prepare_programs(Plan &plan, const std::string &cache, const std::string &compile_line) {
  std::vector<std::string> compiler;
  try {
    compiler = split_words(compile_line);
  } catch (const std::invalid_argument &refusal) {
    fail_usage(std::string("the compiler's command line: ") + refusal.what());
  }
  if (compiler.empty()) fail_usage("the compiler's command line is empty");
  for (PlannedTest &test : plan.tests) {
    if (test.program.empty()) continue;
    if (!is_source(test.program)) {
      test.executable = absolute(test.program);
      test.program_digest = sha256_file(test.program);
      continue;
    }
    test.program_digest = sha256_hex(compile_line + "\n" + sha256_file(test.program));
    test.executable = absolute(cache + "/" + test.program_digest);
    if (exists(test.executable)) continue;
    make_folders(cache);
    compile(test, plan.path, compiler);
  }
}
