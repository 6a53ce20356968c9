// File names per layout and the Kattis skeleton's text.
#include "tools/testset/layout.h"

#include "tools/common/checked_file.h"
#include "tools/common/words.h"
#include "tools/testset/files.h"

namespace {

const char *const names[] = {"plain", "kattis", "polygon"};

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
  return name == layout_name(layout);
}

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

void write_skeleton(Layout layout, const std::string &folder,
                    const std::vector<std::string> &bounds) {
  if (layout != Layout::kattis) return;
  if (!exists(folder + "/problem.yaml"))
    write_file_atomically(
        folder + "/problem.yaml",
        "# The judge compares answers through output_validators/, not by bytes:\n"
        "# the answer has no final line end, and any white space between the two\n"
        "# numbers is accepted.\n"
        "validation: custom\n");
  std::string validate = "exec pathmax-validate --kattis";
  for (const std::string &bound : bounds) validate += " " + shell_quote(bound);
  const std::string lead = "#!/bin/sh\n# Written by pathmax-testset; ";
  write_script(folder + "/input_validators/pathmax/run",
               lead + "the bounds are those the tests were built with.\n" + validate + " \"$@\"\n");
  write_script(folder + "/output_validators/pathmax/run",
               lead +
                   "called as: run IN ANS FEEDBACK_DIR < OUT\nexec pathmax-check --kattis "
                   "\"$@\"\n");
}
