// Where a test's files go in each judge's layout, and the Kattis package's skeleton around
// them; a few short files.
#pragma once

#include <string>
#include <vector>

#include "tools/testset/plan.h"

enum class Layout { plain, kattis, polygon };

const char *layout_name(Layout layout);
// False for a name that is none of "plain", "kattis", "polygon".
bool read_layout(const std::string &name, Layout &layout);

// A test's input and answer, relative to the test set's folder.
struct TestFiles {
  std::string input, answer;
};
TestFiles test_files(Layout layout, const PlannedTest &test);

// The Kattis package around the tests: problem.yaml asking for the custom output validator
// (written only when missing, as a setter adds to it), and the validators' run scripts calling
// the installed pathmax-validate, with the build's `bounds`, and pathmax-check. Nothing for the
// other layouts.
// For the other layouts, what an earlier Kattis build wrote is taken away: the scripts and a
// problem.yaml as it wrote them, and the folders they leave empty.
void write_skeleton(Layout layout, const std::string &folder,
                    const std::vector<std::string> &bounds);

// The skeleton's files, relative to the folder; none but for the Kattis layout.
std::vector<std::string> skeleton_files(Layout layout);
