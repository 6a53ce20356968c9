// File names per layout and the Kattis skeleton's text.
#include "tools/testset/layout.h"

#include <sys/stat.h>

#include "tools/common/checked_file.h"
#include "tools/common/words.h"
#include "tools/testset/files.h"

namespace {

// Indexed by Layout's value, so the order must match the enum's.
const char *const names[] = {"plain", "kattis", "polygon"};

// Both written and recognised: write_skeleton() removes a problem.yaml only when it equals this
// text or starts as a run script does, so one with added lines stays.
const char *const problem_yaml =
    "# The judge compares answers through output_validators/, not by bytes:\n"
    "# the answer has no final line end, and any white space between the two\n"
    "# numbers is accepted.\n"
    "validation: custom\n";

// How each run script begins, so that a later build knows the script for its own.
const std::string script_lead = "#!/bin/sh\n# Written by pathmax-testset; ";

// A run script, rewritten only when its text changes.
void write_script(const std::string &path, const std::string &text) {
  make_folders(folder_of(path));
  if (!exists(path) || read_whole_file(path) != text) write_file_atomically(path, text, 0755);
}

}  // namespace

const char *layout_name(Layout layout) { return names[static_cast<int>(layout)]; }

bool read_layout(const std::string &name, Layout &layout) {
  for (int i = 0; i < 3; ++i)
    if (name == names[i]) layout = static_cast<Layout>(i);
  // For an unknown name the loop leaves `layout` alone, and its own name then differs from `name`,
  // so the result is false.
  return name == layout_name(layout);
}

// Sample test 01 becomes data/sample/01.in and .ans for kattis, 01 and 01.a for polygon, 01.in and
// 01.ans for plain.
TestFiles test_files(Layout layout, const PlannedTest &test) {
  switch (layout) {
    case Layout::kattis: {
      const std::string base =
          std::string("data/") + (test.sample ? "sample/" : "secret/") + test.name;
      return {base + ".in", base + ".ans"};
    }
    case Layout::polygon:
      return {test.name, test.name + ".a"};
    case Layout::plain:
      break;
  }
  return {test.name + ".in", test.name + ".ans"};
}

// write_skeleton() walks this list to take the files away, so it has to name each file that
// function writes.
std::vector<std::string> skeleton_files(Layout layout) {
  if (layout != Layout::kattis) return {};
  return {"problem.yaml", "input_validators/pathmax/run", "output_validators/pathmax/run"};
}

void write_skeleton(Layout layout, const std::string &folder,
                    const std::vector<std::string> &bounds) {
  if (layout != Layout::kattis) {
    for (const std::string &path : skeleton_files(Layout::kattis)) {
      const std::string file = folder + "/" + path;
      struct stat status;
      // lstat() does not follow links, so a link, a folder or a missing file is left alone.
      if (lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
      const std::string text = read_whole_file(file);
      // A script is known by its first lines alone, as the bounds after them vary between builds.
      if (text != problem_yaml && text.compare(0, script_lead.size(), script_lead) != 0) continue;
      remove_file(file);
      remove_empty_folders(folder, path);
    }
    return;
  }
  if (!exists(folder + "/problem.yaml"))
    write_file_atomically(folder + "/problem.yaml", problem_yaml);
  std::string validate = "exec pathmax-validate --kattis";
  // Each bound is quoted as one shell word, and "$@" after them passes on the script's own
  // arguments.
  for (const std::string &bound : bounds) validate += " " + shell_quote(bound);
  write_script(
      folder + "/input_validators/pathmax/run",
      script_lead + "the bounds are those the tests were built with.\n" + validate + " \"$@\"\n");
  write_script(folder + "/output_validators/pathmax/run",
               script_lead +
                   "called as: run IN ANS FEEDBACK_DIR < OUT\nexec pathmax-check --kattis "
                   "\"$@\"\n");
}
