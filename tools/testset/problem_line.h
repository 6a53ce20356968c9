// A subcommand given a problem folder: the folder's settings become options, before those of the
// command line, and a command-line setting that differs from the folder's is refused unless
// --override is given. A scan of the options.
#pragma once

#include "io/options.h"
#include "tools/testset/problem_file.h"

// `line` with the options `problem` sets put before its own, each pointing into `options` (the
// tool's table, which must outlive the result). Refused with exit_usage when `line` gives a
// setting of the folder's (a bound, --allow, --layout, a limit, --stdio) otherwise than the
// folder does, without --override.
CommandLine with_problem_settings(const CommandLine &line, const ProblemSettings &problem,
                                  const std::vector<KnownOption> &options);
