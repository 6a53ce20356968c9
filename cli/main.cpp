// The solver's command line: reads the options, solves one instance or a batch, and turns a
// refusal into one line on standard error and an exit status.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/job.h"
#include "driver/driver.h"
#include "instance/limits.h"
#include "io/fail.h"
#include "io/options.h"
#include "threads/plan.h"

namespace {

const Tool solver_tool = {
    {"[OPTION]... [IN]", "--out-dir=DIR [--jobs=N] IN..."},
    "Solves path-maximum instances: builds the minimum spanning tree of the graph,\n"
    "roots it at vertex 1, applies each operation \"x y z\" (add z on the tree path\n"
    "from x to y) and writes the sum of the path maxima modulo 1000000007, a line\n"
    "end, and the final largest value.\n"
    "\n"
    "With no arguments, reads \"9.in\" and writes \"9.out\" in the working directory.\n"
    "With IN, reads IN (\"-\" for standard input) and writes the answer to standard\n"
    "output.\n"
    "\n"
    "  -o, --output=FILE     write the answer to FILE (\"-\" for standard output);\n"
    "                        with no IN, read \"9.in\"\n"
    "      --trace=FILE      also write one line per operation to FILE (\"-\" for\n"
    "                        standard output): its number, x, y, z, the path maximum\n"
    "                        and the running total after it\n"
    "      --out-dir=DIR     solve every IN into DIR/NAME.out (NAME: IN's file name\n"
    "                        without a final \".in\"); one line per instance on\n"
    "                        standard error\n"
    "  -j, --jobs=N          with --out-dir, solve N instances at once (default: one\n"
    "                        per core)\n"
    "      --threads=N       run each solve on N threads, 1 for one (default: the\n"
    "                        cores other work leaves free, in a batch cores / jobs;\n"
    "                        6 at most, or 8 on a host seen to give them in full)\n"
    "      --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Exit status: 0 the answer is complete; 1 the input breaks a rule of the\n"
    "instance format; 2 a file cannot be opened, read or written; 3 the command line\n"
    "cannot be followed; 4 the instance needs more memory than the solver may take.\n"
    "A batch exits 0 when every instance was solved, otherwise with the largest\n"
    "status among its failed instances. A failed run leaves its answer files empty.\n",
    {{"output", 'o', "FILE"},
     {"trace", 0, "FILE"},
     {"out-dir", 0, "DIR"},
     {"jobs", 'j', "N"},
     {"threads", 0, "N"}},
};

int run(int argc, char **argv) {
  const CommandLine line = read_command_line(solver_tool, argc, argv);
  const GivenOption *output = line.last("output"), *trace = line.last("trace"),
                    *out_dir = line.last("out-dir"), *jobs = line.last("jobs"),
                    *threads = line.last("threads");
  // Set ahead of the branch so that it holds for a single solve and a batch alike; without
  // --threads the limit keeps its default of 0, which fits the processors available.
  if (threads != nullptr) limit_threads(static_cast<int>(integer_value(*threads, 1, 1024)));
  if (out_dir != nullptr) {
    if (output != nullptr || trace != nullptr)
      fail_usage("--out-dir names every answer file itself: it takes neither --output nor --trace");
    if (line.operands.empty()) fail_usage("--out-dir needs at least one input");
    const int parallel =
        jobs != nullptr ? static_cast<int>(integer_value(*jobs, 1, 1024)) : usable_processors();
    // Jobs times threads within the cores, so that the jobs do not take turns on them.
    const int at_once = static_cast<int>(std::min<std::size_t>(parallel, line.operands.size()));
    // An explicit --threads wins, even if jobs times threads then exceeds the cores. Otherwise the
    // share follows the jobs that can really overlap: with 8 processors, 3 inputs and no --jobs,
    // at_once is 3, not 8.
    if (threads == nullptr) limit_threads(threads_per_job(at_once));
    return run_batch(line.operands, out_dir->value, parallel);
  }
  if (jobs != nullptr) fail_usage("--jobs applies to a batch, given with --out-dir");
  if (line.operands.size() > 1) fail_usage("several inputs need --out-dir, one answer file each");
  Job job;
  job.input = line.operands.empty() ? default_input : line.operands[0];
  // Three cases: "-o x" writes x whether or not IN is given, no arguments write 9.out, and a lone
  // "a.in" writes to standard output.
  job.output = output != nullptr       ? output->value
               : line.operands.empty() ? default_output
                                       : standard_stream;
  if (trace != nullptr) {
    // Compared after the defaults are settled: "--trace=- a.in" is refused although no --output
    // was given, while "--trace=-" alone passes because the answer goes to 9.out.
    if (trace->value == standard_stream && job.output == standard_stream)
      fail_usage("the answer and the trace cannot both go to standard output");
    job.trace = trace->value;
  }
  run_job(job);
  // Reached only when run_job did not throw; run_tool still flushes standard output afterwards,
  // and a failure there replaces this 0 with the file error status.
  return 0;
}

}  // namespace

int main(int argc, char **argv) { return run_tool(run, argc, argv); }
