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

// Gives each test that names a program an executable to run and a digest to know it by.
// prepare_programs goes through the plan: a C++ source goes to compiled_source, which returns the
// cached executable or compiles one, and any other program is used where it stands. The cached
// file's name is itself the digest, so a changed source or compiler line leads to a new file, and
// the old one is left in place.
bool is_cpp_source(const std::string &path) {
  for (const std::string end : {".cpp", ".cc", ".cxx", ".C"})
    if (path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
      return true;
  return false;
}

std::string compiled_source(const std::string &source, const std::string &cache,
                            const std::string &compile) {
  std::vector<std::string> compiler;
  try {
    compiler = split_words(compile);
  } catch (const std::invalid_argument &refusal) {
    fail_usage(std::string("the compiler's command line: ") + refusal.what());
  }
  if (compiler.empty()) fail_usage("the compiler's command line is empty");
  // The source's path is not part of the digest, so equal sources under two names share one
  // executable.
  const std::string executable =
      absolute(cache + "/" + sha256_hex(compile + "\n" + sha256_file(source)));
  if (exists(executable)) return executable;
  make_folders(cache);
  // The process id keeps two processes that compile the same source at once from writing to one
  // file.
  const std::string partial = executable + ".part" + std::to_string(getpid());
  ChildRun run{compiler, "", "", "", {}};
  run.argv[0] = program_path(run.argv[0]);
  run.argv.insert(run.argv.end(), {source, "-o", partial});
  const ChildExit exit = run_child(run);
  if (exit.status != 0) {
    // A failed compiler may have left a partial file; it goes before the refusal is thrown.
    remove_file(partial);
    throw Refusal(exit_bad_input, source + " does not compile: " + complaint(run, exit));
  }
  move_into_place(partial, executable);
  return executable;
}

void prepare_programs(Plan &plan, const std::string &cache, const std::string &compile) {
  for (PlannedTest &test : plan.tests) {
    // Tests without a program of their own need no preparing.
    if (test.program.empty()) continue;
    if (!is_cpp_source(test.program)) {
      test.executable = absolute(test.program);
      test.program_digest = sha256_file(test.program);
      continue;
    }
    try {
      test.executable = compiled_source(test.program, cache, compile);
    } catch (const Refusal &refusal) {
      // Only a source that does not compile is put down to its plan line; other refusals, such as
      // an empty compiler command, pass on unchanged.
      if (refusal.status != exit_bad_input) throw;
      throw Refusal(exit_bad_input, std::string(program_name()) + ": " + plan.path + ": line " +
                                        std::to_string(test.line) + ": " + refusal.what());
    }
    // The executable's name is the digest of the source and the flags.
    test.program_digest = test.executable.substr(test.executable.rfind('/') + 1);
  }
}
