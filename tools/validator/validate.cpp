// The validator's command line: reads one instance strictly, never solves it, and reports its
// verdict, its fragility warnings and a summary; about as fast as the solver's reading and tree.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "instance/limits.h"
#include "io/fail.h"
#include "io/options.h"
#include "tools/common/allowed.h"
#include "tools/common/input_bytes.h"
#include "tools/common/kattis.h"
#include "tools/common/ranges.h"
#include "tools/validator/drawing.h"
#include "tools/validator/report.h"
#include "tools/validator/validation.h"

namespace {

// Turns a command line into one validation and one exit status. The table here names the options
// and holds the help text; read_command_line parses against it, and the parsed line becomes
// bounds, allowed warnings and flags. Options that contradict each other are refused before the
// input is opened. One call then reads the whole input and fills a Validation, and a report is
// written only after that call and the --strict check have passed. Refusals travel as exceptions:
// the bad-input one is translated here for --json and --kattis, and the others leave through
// run_tool.
const Tool validator_tool = {
    {"[OPTION]... [IN]", "--kattis [OPTION]... [ARGUMENT]... < IN"},
    "Checks that IN is an instance in the canonical layout, exactly as the generator\n"
    "(pathmax-gen) writes it without --noise, within the solver's limits and any\n"
    "bounds given below; never solves it. With no IN, reads \"9.in\" in the working\n"
    "directory, as the solver does; IN \"-\" is standard input. The bytes are judged\n"
    "as they arrive.\n"
    "\n"
    "An input that breaks a rule gets one line on standard error, naming the first\n"
    "rule broken with its line and column. A valid one gets its verdict on standard\n"
    "output, then warnings when the answer is fragile (the spanning tree is not\n"
    "unique; values may pass the 64-bit limit), then a summary: sizes, self-loops\n"
    "and parallel edges, the tree's height and heavy chains, chain segments and path\n"
    "vertices per operation, value ranges, and which bounds below the instance\n"
    "reaches exactly.\n"
    "\n"
    "      --max-n=N         at most N vertices\n"
    "      --max-m=M         at most M edges\n"
    "      --max-t=T         at most T operations\n"
    "      --vmin=A, --vmax=B\n"
    "                        vertex values from A to B\n"
    "      --wmin=A, --wmax=B\n"
    "                        edge weights from A to B\n"
    "      --zmin=A, --zmax=B\n"
    "                        operation amounts from A to B\n"
    "      --no-self-loops   refuse an edge from a vertex to itself\n"
    "      --no-parallel-edges\n"
    "                        refuse an edge that joins the same two vertices as an\n"
    "                        earlier one\n"
    "      --strict          make every warning an error\n"
    "      --allow=W[,W]     with --strict, let warning W through: 'unique' (the\n"
    "                        spanning tree), 'wrap' (the 64-bit limit)\n"
    "      --kattis          read standard input and exit 42 when it is valid, 43\n"
    "                        when not, as Kattis-style judges run input validators;\n"
    "                        a judge's arguments (the problem's validator flags) are\n"
    "                        taken and ignored\n"
    "      --json            print the verdict and the summary as one JSON object on\n"
    "                        standard output, an invalid input included\n"
    "      --dot             draw a valid instance of up to 500 vertices as a\n"
    "                        Graphviz graph on standard output instead of the report\n"
    "      --op=K            with --dot, draw operation K's path thick\n"
    "      --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Exit status: 0 the input is valid; 1 it breaks a rule (or, with --strict, draws\n"
    "a warning); 2 a file cannot be opened, read or written, a closed standard input\n"
    "included; 3 the command line cannot be followed; 4 the input needs more memory\n"
    "than the validator may take.\n"
    "With --kattis, 42 stands for 0 and 43 for 1.\n",
    with_bound_options({{"strict", 0, nullptr},
                        {"allow", 0, "W"},
                        {"kattis", 0, nullptr},
                        {"json", 0, nullptr},
                        {"dot", 0, nullptr},
                        {"op", 0, "K"}}),
};

// An option that was not given comes back as nullopt rather than a number, so a bound of 0 stays
// distinct from no bound.
std::optional<std::int64_t> given(const CommandLine &line, const char *name) {
  const GivenOption *option = line.last(name);
  if (option == nullptr) return std::nullopt;
  return bound_value(*option);
}

SetterBounds setter_bounds(const CommandLine &line) {
  SetterBounds bounds;
  bounds.max_n = given(line, "max-n");
  bounds.max_m = given(line, "max-m");
  bounds.max_t = given(line, "max-t");
  bounds.values = read_range(line, value_options);
  bounds.weights = read_range(line, weight_options);
  bounds.amounts = read_range(line, amount_options);
  // The options forbid while the fields permit, so the presence of the flag is inverted: with
  // --no-self-loops, last() is not null and self_loops becomes false.
  bounds.self_loops = line.last("no-self-loops") == nullptr;
  bounds.parallel_edges = line.last("no-parallel-edges") == nullptr;
  return bounds;
}

int run(int argc, char **argv) {
  const CommandLine line = read_command_line(validator_tool, argc, argv);
  const SetterBounds bounds = setter_bounds(line);
  const AllowedWarnings allowed = allowed_warnings(line);
  const bool json = line.last("json") != nullptr, strict = line.last("strict") != nullptr;
  const bool kattis = line.last("kattis") != nullptr, dot = line.last("dot") != nullptr;
  const GivenOption *op = line.last("op");
  // Operation numbers start at 1, which leaves 0 free to mean that no operation is marked. The
  // upper limit is open because the instance's operation count is not known before the input is
  // read.
  const std::int64_t operation_number = op != nullptr ? integer_value(*op, 1, INT64_MAX) : 0;
  if (op != nullptr && !dot) fail_usage("--op marks an operation in a picture and needs --dot");
  if (dot && json) fail_usage("--dot and --json both write standard output; give one");
  if (line.last("allow") != nullptr && !strict)
    fail_usage("--allow lets a warning through --strict and needs it");
  // Under --kattis any number of operands passes, since a judge's arguments are ignored.
  if (!kattis && line.operands.size() > 1) fail_usage("the validator reads one input");
  // --kattis comes first, so "--kattis a b" still reads standard input and never takes "a" for a
  // file.
  const std::string operand = kattis                  ? "-"
                              : line.operands.empty() ? default_input
                                                      : line.operands[0];
  // Declared outside the try block, as is `reported`, because the handler needs both for a
  // refusal.
  const std::string name = operand_name(operand);
  // A judge that closed standard output reads the status alone.
  const bool reported = !(kattis && standard_descriptor_closed(1));

  const int descriptor = open_operand(operand);
  try {
    Validation validation;
    Picture picture;
    // Both branches fill `validation`, so the --strict check below sees the warnings of a drawn
    // instance too.
    if (dot)
      picture = validate_and_draw(descriptor, name.c_str(), bounds, operation_number, validation);
    else
      validation = validate_input(descriptor, name.c_str(), bounds);
    // Runs before anything is written, so a warning turned into an error leaves no valid verdict
    // on standard output. The first warning not allowed is the one reported; its text goes through
    // "%s" so that a percent sign in it is not read as a format.
    if (strict)
      for (const Warning &warning : validation.fragility.warnings)
        if (!allowed.allows(warning.kind)) fail_input("%s", warning.message.c_str());
    if (reported && dot)
      write_dot(stdout, picture);
    else if (reported)
      (json ? print_json : print_text)(stdout, name, validation.fragility, validation.summary);
  } catch (const Refusal &refusal) {
    // Only a broken rule is translated, and only for --json or --kattis. Running out of memory
    // keeps its own status even under --kattis, so a judge does not mistake it for a rejected
    // input.
    if (refusal.status != exit_bad_input || (!json && !kattis)) throw;
    // With --json and --kattis together and standard output closed, the refusal goes to standard
    // error as plain text.
    if (json && reported)
      print_json_refusal(stdout, name, refusal.what());
    else
      std::fprintf(stderr, "%s\n", refusal.what());
    return kattis ? kattis_rejected : refusal.status;
  }
  // Descriptor 0 is standard input, which was not opened here and so is left alone.
  if (descriptor != 0) close(descriptor);
  return kattis ? kattis_accepted : 0;
}

}  // namespace

int main(int argc, char **argv) { return run_tool(run, argc, argv); }
