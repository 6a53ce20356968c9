// The setter's own generators that a plan's run lines name: an executable runs as it is, a C++
// source is compiled once into the test set's cache, and again only when it or the flags
// change. One compiler run per source that changed, one digest per program.
#pragma once

#include <string>

#include "tools/testset/plan.h"

// The compiler's command line when problem.yaml gives none.
inline constexpr char default_compile[] = "g++ -O2 -std=c++17";

// Whether `path` names a C++ source (.cpp, .cc, .cxx, .C).
bool is_cpp_source(const std::string &path);

// The executable the C++ source `source` compiles to with `compile` (its words, then the
// source, -o and the executable), compiled into `cache` unless it is there already, named by the
// digest of both. Refused (exit_bad_input) with the compiler's complaint when it does not compile.
std::string compiled_source(const std::string &source, const std::string &cache,
                            const std::string &compile);

// Fills in each run line's executable and digest; a source is compiled with `compile` (its
// words, then the source, -o and the executable) into `cache` when it is not there yet. A
// source that does not compile is refused with its plan line (exit_bad_input).
void prepare_programs(Plan &plan, const std::string &cache, const std::string &compile);
