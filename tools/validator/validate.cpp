// The validator's command line: reads one instance strictly, never solves it, and reports its
// verdict, its fragility warnings and a summary; about as fast as the solver's reading and tree.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <system_error>
#include <thread>

#include "instance/limits.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "io/options.h"
#include "tools/validator/fragility.h"
#include "tools/validator/report.h"
#include "tools/validator/strict_form.h"
#include "tools/validator/summary.h"
#include "tools/validator/tree_facts.h"

namespace {

const Tool validator_tool = {
    {"[OPTION]... [IN]"},
    "Checks that IN is an instance in the canonical layout, exactly as gen writes it without\n"
    "--noise, within the solver's limits and any bounds given below; never solves it. With no\n"
    "IN, reads \"9.in\" in the working directory, as the solver does; IN \"-\" is standard input.\n"
    "\n"
    "An input that breaks a rule gets one line on standard error, naming the first rule broken\n"
    "with its line and column. A valid one gets its verdict on standard output, then warnings\n"
    "when the answer is fragile (the spanning tree is not unique; values may pass the 64-bit\n"
    "limit), then a summary: sizes, self-loops and parallel edges, the tree's height and heavy\n"
    "chains, chain segments and path vertices per operation, value ranges, and which bounds\n"
    "below the instance reaches exactly.\n"
    "\n"
    "      --max-n=N            at most N vertices\n"
    "      --max-m=M            at most M edges\n"
    "      --max-t=T            at most T operations\n"
    "      --vmin=A, --vmax=B   vertex values from A to B\n"
    "      --wmin=A, --wmax=B   edge weights from A to B\n"
    "      --zmin=A, --zmax=B   operation amounts from A to B\n"
    "      --no-self-loops      refuse an edge from a vertex to itself\n"
    "      --no-parallel-edges  refuse an edge that joins the same two vertices as an earlier one\n"
    "      --strict             make every warning an error\n"
    "      --json               print the verdict and the summary as one JSON object on standard\n"
    "                           output, an invalid input included\n"
    "      --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "Exit status: 0 the input is valid; 1 it breaks a rule (or, with --strict, draws a\n"
    "warning); 2 a file cannot be opened, read or written; 3 the command line cannot be\n"
    "followed; 4 the input needs more memory than the validator may take.\n",
    {{"max-n", 0, "N"},
     {"max-m", 0, "M"},
     {"max-t", 0, "T"},
     {"vmin", 0, "A"},
     {"vmax", 0, "B"},
     {"wmin", 0, "A"},
     {"wmax", 0, "B"},
     {"zmin", 0, "A"},
     {"zmax", 0, "B"},
     {"no-self-loops", 0, nullptr},
     {"no-parallel-edges", 0, nullptr},
     {"strict", 0, nullptr},
     {"json", 0, nullptr}},
};

std::optional<std::int64_t> given(const CommandLine &line, const char *name, std::int64_t low) {
  const GivenOption *option = line.last(name);
  if (option == nullptr) return std::nullopt;
  return integer_value(*option, low, INT64_MAX);
}

ValueRange range(const CommandLine &line, const char *low, const char *high) {
  ValueRange range{given(line, low, INT64_MIN), given(line, high, INT64_MIN)};
  if (range.low && range.high && *range.low > *range.high)
    fail_usage(std::string("--") + low + "=" + std::to_string(*range.low) + " is above --" + high +
               "=" + std::to_string(*range.high));
  return range;
}

SetterBounds setter_bounds(const CommandLine &line) {
  SetterBounds bounds;
  bounds.max_n = given(line, "max-n", 1);
  bounds.max_m = given(line, "max-m", 0);
  bounds.max_t = given(line, "max-t", 0);
  bounds.values = range(line, "vmin", "vmax");
  bounds.weights = range(line, "wmin", "wmax");
  bounds.amounts = range(line, "zmin", "zmax");
  bounds.self_loops = line.last("no-self-loops") == nullptr;
  bounds.parallel_edges = line.last("no-parallel-edges") == nullptr;
  return bounds;
}

// The whole input in memory: the strict pass and the solver's phases both read it.
std::string load(const std::string &operand, const char *name) {
  const int descriptor = operand == "-" ? 0 : open(operand.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) fail_file(name, "cannot be opened: %s", std::strerror(errno));
  std::string text;
  struct stat status;
  std::size_t chunk = 1 << 20;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
    chunk = static_cast<std::size_t>(status.st_size) + 1;
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) text.resize(used + chunk);
    const ssize_t got = ::read(descriptor, &text[used], text.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail_file(name, "cannot be read: %s", std::strerror(errno));
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  text.resize(used);
  if (descriptor != 0) close(descriptor);
  return text;
}

int climb_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min(cores, 8u));
}

int run(int argc, char **argv) {
  const CommandLine line = read_command_line(validator_tool, argc, argv);
  const SetterBounds bounds = setter_bounds(line);
  if (line.operands.size() > 1) fail_usage("the validator reads one input");
  const bool json = line.last("json") != nullptr, strict = line.last("strict") != nullptr;
  const std::string operand = line.operands.empty() ? default_input : line.operands[0];
  const std::string name = operand == "-" ? "standard input" : operand;

  const std::string text = load(operand, name.c_str());
  try {
    // The solver's reader takes the same bytes, and refusals name the input through it.
    input.bind(text.data(), text.size(), name.c_str());
    // The solver's phases build their tree while the strict pass reads. Should the strict pass
    // refuse, the future's destructor waits for them and drops whatever they found.
    std::future<void> solver_tree;
    try {
      solver_tree = std::async(std::launch::async, build_solver_tree);
    } catch (const std::system_error &) {
      // No thread to be had (a process or memory limit): the tree is built when it is needed.
      solver_tree = std::async(std::launch::deferred, build_solver_tree);
    }
    const Instance instance = read_strict(text, bounds);
    const Fragility fragility = assess_fragility(instance);
    if (strict && !fragility.warnings.empty())
      fail_input("%s", fragility.warnings.front().message.c_str());
    Summary summary = summarize(instance, bounds);
    solver_tree.get();
    summary.tree = tree_facts(instance, climb_threads());
    (json ? print_json : print_text)(stdout, name, fragility, summary);
  } catch (const Refusal &refusal) {
    if (!json || refusal.status != exit_bad_input) throw;
    print_json_refusal(stdout, name, refusal.what());
    return refusal.status;
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  return run_tool(
      [](int count, char **arguments) {
        const int status = run(count, arguments);
        finish_standard_output();
        return status;
      },
      argc, argv);
}
