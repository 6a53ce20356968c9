// The files in a test set's folder that no test owns: a hand-added 07.in that a judge would
// take for a test, a temporary file a crash left. One walk of the folder, a lookup per file.
#pragma once

#include <string>
#include <vector>

#include "tools/testset/layout.h"
#include "tools/testset/record.h"

// The files (anything but a folder) below `folder` that are none of the tests' inputs and
// answers, the manifest, the layout's skeleton, or one of `kept` (as named from the working
// directory: the plan and its `file` inputs), relative to `folder`, sorted. The builder's own
// folder .testset is not looked into. In the Kattis layout only data/ and the validators are
// the set's: the rest of a package is the setter's.
std::vector<std::string> stray_files(const std::string &folder, Layout layout,
                                     const std::vector<TestRecord> &records,
                                     const std::vector<std::string> &kept);

// Whether `path` is a temporary file of the checked file layer, which only a crash leaves.
bool is_left_temporary(const std::string &path);
