// What a child run says when it fails, as one line led by the program's name; linear in its
// first line on standard error.
#pragma once

#include <string>

#include "tools/common/process.h"

// Its first line on standard error (given the program's name when it has none), or how it ended.
std::string complaint(const ChildRun &run, const ChildExit &exit);
