// The files of a new problem folder, as text.
#include "tools/testset/problem_init.h"

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/testset/files.h"

namespace {

// read_problem must accept this text as it stands, so the two-space indents matter: they put the
// settings inside testset. The values not commented out repeat the defaults of ProblemSettings; a
// default changed there has to be changed here too.
const char *const problem_yaml =
    "# The problem's settings: Kattis's fields, then this kit's own section. Every\n"
    "# testset subcommand given this folder takes them; a setting given on its\n"
    "# command line that differs is refused unless --override is given.\n"
    "name: A new problem\n"
    "validation: custom\n"
    "\n"
    "testset:\n"
    "  plan: plan.txt          # one test per line, relative to this folder\n"
    "  tests: tests            # where build writes the tests\n"
    "  # layout: plain         # plain, kattis or polygon\n"
    "  time_limit: 2           # seconds of CPU time per run\n"
    "  memory_limit: 256       # MB\n"
    "  stdio: false            # false: the files 9.in and 9.out\n"
    "  # allow: unique,wrap    # validator warnings accepted in every test\n"
    "  # compile: g++ -O2 -std=c++17\n"
    "  # The validator's bounds, checked in every test; none beyond the solver's own.\n"
    "  bounds:\n"
    "    # max-n: 200000\n"
    "    # max-m: 200000\n"
    "    # max-t: 200000\n"
    "    # vmin: 0\n"
    "    # vmax: 1000000000\n"
    "    # wmin: 0\n"
    "    # wmax: 1000000000\n"
    "    # zmin: 0\n"
    "    # zmax: 1000000000\n"
    "    # no-self-loops: true\n"
    "    # no-parallel-edges: true\n";

// Has to pass read_plan as it is; its three tests become "01", "02" and "03", the first of them a
// sample.
const char *const plan_txt =
    "# One test per line: \"gen OPTIONS...\" or \"file PATH\", perhaps after \"sample\".\n"
    "sample gen --n=5 --m=6 --t=3 --seed=1\n"
    "gen --n=100 --m=300 --t=100 --seed=2\n"
    "gen --n=1000 --shape=path --t=1000 --seed=3\n";

// Each becomes a folder of its own under submissions/.
const char *const verdict_folders[] = {"accepted", "wrong_answer", "time_limit_exceeded",
                                       "run_time_error", "memory_limit_exceeded"};

}  // namespace

// Both names are checked before the first write, so a refusal over the second file does not leave
// a folder half made.
void init_problem(const std::string &folder) {
  for (const char *name : {"problem.yaml", "plan.txt"})
    if (exists(folder + "/" + name))
      throw Refusal(exit_file_error, std::string(program_name()) + ": " + folder + "/" + name +
                                         ": is there already; init writes a new folder only");
  // Comes first because both files are written into this folder, which may not exist yet.
  make_folders(folder);
  write_file_atomically(folder + "/problem.yaml", problem_yaml);
  write_file_atomically(folder + "/plan.txt", plan_txt);
  // Nothing else makes submissions/ itself, so this relies on make_folders making the parents of a
  // path as well.
  for (const char *verdict : verdict_folders) make_folders(folder + "/submissions/" + verdict);
}
