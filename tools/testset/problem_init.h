// `testset init PROBLEM`: a new problem folder with a commented problem.yaml at the kit's
// defaults, an example plan and the Kattis submissions/ folders. A few small files.
#pragma once

#include <string>

// Writes the folder (made when missing). Refused (exit_file_error) when it already holds a
// problem.yaml or a plan, which are the setter's: nothing is overwritten.
void init_problem(const std::string &folder);
