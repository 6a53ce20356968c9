// The package is put together in a scratch folder and zipped from there; the zip lands by
// rename. The validators are this build's own validate and check, copied beside their run
// scripts, which call them by their folder: no PATH, no installed kit.
#include "tools/testset/pack.h"

#include <sys/stat.h>

#include <cstdio>

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/common/child_complaint.h"
#include "tools/common/json_bytes.h"
#include "tools/common/process.h"
#include "tools/common/scratch.h"
#include "tools/common/words.h"
#include "tools/runner/run_solution.h"
#include "tools/testset/files.h"
#include "tools/testset/manifest.h"
#include "tools/testset/submissions.h"

namespace {

void copy_executable(const std::string &from, const std::string &to) {
  make_folders(folder_of(to));
  copy_file(from, to);
  // Set explicitly, because the run scripts exec this copy and need its execute permission
  // whatever mode copy_file left.
  if (chmod(to.c_str(), 0755) != 0) fail_file(to.c_str(), "cannot be made executable");
}

std::string kattis_problem_yaml(const ProblemSettings &problem) {
  char limits[96];
  // %g drops trailing zeros: a limit of 2.0 is written as 2, and 1.5 stays 1.5.
  std::snprintf(limits, sizeof limits, "limits:\n  time_limit: %g\n  memory: %d\n",
                problem.time_limit, problem.memory_limit);
  // The name goes through json_string, so that a colon or quote in it cannot break the YAML; an
  // empty name leaves the line out.
  return "# Written by pathmax-testset pack from the problem folder's problem.yaml.\n" +
         std::string(problem.name.empty() ? "" : "name: " + json_string(problem.name) + "\n") +
         "validation: custom\n" + limits;
}

// The run scripts: each calls the program beside it.
void write_validators(const std::string &root, const std::vector<std::string> &options) {
  // With exec the program replaces the shell, so its exit status, the verdict, is what the caller
  // of the script sees.
  std::string validate = "exec \"$(dirname \"$0\")/validate\" --kattis --strict";
  // Each option becomes text in a shell script, where an unquoted space would split it in two.
  for (const std::string &option : options) validate += " " + shell_quote(option);
  make_folders(root + "/input_validators/pathmax");
  make_folders(root + "/output_validators/pathmax");
  write_file_atomically(root + "/input_validators/pathmax/run",
                        "#!/bin/sh\n# The input on standard input: 42 valid, 43 not; the bounds "
                        "are those the tests were built with.\n" +
                            validate + " \"$@\"\n",
                        0755);
  copy_executable(sibling_tool("validate"), root + "/input_validators/pathmax/validate");
  write_file_atomically(root + "/output_validators/pathmax/run",
                        "#!/bin/sh\n# Called as: run IN ANS FEEDBACK_DIR < OUT; 42 accepted, 43 "
                        "wrong.\nexec \"$(dirname \"$0\")/check\" --kattis \"$@\"\n",
                        0755);
  copy_executable(sibling_tool("check"), root + "/output_validators/pathmax/check");
}

}  // namespace

void pack_problem(const ProblemSettings &problem, const std::vector<std::string> &bounds,
                  const std::string &zip_path) {
  const std::string tests_folder = problem.tests_path();
  // The manifest decides what is packed: a file in the tests folder that it does not list stays
  // out.
  const std::vector<TestRecord> records = read_manifest(tests_folder);
  const ScratchFolder scratch;
  const std::string root = scratch / "package";
  make_folders(root);
  write_file_atomically(root + "/problem.yaml", kattis_problem_yaml(problem));
  AllowedWarnings allowed;
  for (const auto &[name, value] : problem.making)
    if (name == "allow") add_allowed(value, allowed);
  for (const TestRecord &record : records) {
    // Checked before copying, and the first mismatch ends the packing while any earlier zip at
    // zip_path is still untouched.
    if (const std::string differing = differing_file(tests_folder, record); !differing.empty())
      throw Refusal(exit_bad_input, std::string(program_name()) + ": " + tests_folder + "/" +
                                        differing + ": differs from its manifest: build again");
    // A warning may have been accepted by one test's own plan line. Adding what each test drew to
    // the problem's own allow words lets the packaged validator, run with --strict, accept the
    // same tests.
    add_allowed(record.warnings, allowed);
    const std::string data = root + "/data/" + (record.sample ? "sample/" : "secret/");
    make_folders(data);
    // Named after the test, not after record.input, so the package looks the same whatever layout
    // the test set uses.
    copy_file(tests_folder + "/" + record.input, data + record.name + ".in");
    copy_file(tests_folder + "/" + record.answer, data + record.name + ".ans");
  }
  std::vector<std::string> options = bounds;
  if (!allowed.text().empty()) options.push_back("--allow=" + allowed.text());
  write_validators(root, options);
  for (const VerdictFolder &verdict : verdict_folders) {
    const std::string folder = problem.folder + "submissions/" + verdict.folder;
    for (const std::string &name : folder_names(folder)) {
      struct stat status;
      // Hidden files and anything but regular files are skipped; stat follows links, so a link to
      // a regular file is packed as that file.
      if (name[0] == '.' || stat((folder + "/" + name).c_str(), &status) != 0 ||
          !S_ISREG(status.st_mode))
        continue;
      // Made only once there is a file to copy, so a verdict without submissions gets no empty
      // folder.
      make_folders(root + "/submissions/" + verdict.folder);
      copy_file(folder + "/" + name, root + "/submissions/" + verdict.folder + "/" + name);
    }
  }
  // Absolute because zip runs inside `root`, where a relative path would land in the scratch
  // folder. It lies beside the target, so the last step can be a plain rename.
  const std::string partial = absolute(zip_path) + ".part";
  // zip adds to an archive that exists, so a leftover .part would carry its old entries into the
  // new package.
  remove_file(partial);
  // Zipping "." from within `root` makes the entry names relative to the package, such as
  // problem.yaml, without the scratch folder's path.
  ChildRun zip{{program_path("zip"), "-q", "-r", "-X", partial, "."}, "", "", root, {}};
  const ChildExit exit = run_child(zip);
  if (exit.status != 0) {
    remove_file(partial);
    throw Refusal(exit_file_error, std::string(program_name()) + ": " + zip_path +
                                       ": cannot be written: " + complaint(zip, exit));
  }
  move_into_place(partial, zip_path);
}
