// Command-line options, read alike by every tool: "--name=value", "--name value", "-x value",
// "-xvalue", flags, unambiguous prefixes of long names, "--" ending the options and "-" as an
// operand. --help and --version are built in. Linear in the number of arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/fail.h"

struct KnownOption {
  const char *name;        // long name, without the dashes
  char letter;             // short name, or 0 when none
  const char *value_name;  // "FILE", "N", ... for an option that takes a value; nullptr for a flag
};

struct GivenOption {
  const KnownOption *known;
  std::string value;  // empty for a flag
};

struct CommandLine {
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::string> operands;

  // The last `name` given, or nullptr when it was not given.
  const GivenOption *last(const char *name) const;
};

struct Tool {
  std::vector<const char *> synopses;  // what follows the program's name on each usage line
  const char *help;                    // the rest of the --help text
  std::vector<KnownOption> options;
  bool takes_operands = true;  // false: every argument must be an option
  // Where set, the tool of the subcommand that the first operand names, or nullptr when it names
  // none: --help after that operand shows its help, and usage refusals point to it. The options
  // are still read from this tool's table.
  const Tool *(*subcommand)(const std::string &name) = nullptr;
};

// Reads argv for `tool`; messages name the program as argv[0] does, without its directory.
// --help and --version print on standard output (the subcommand's help after its name) and the
// process exits 0 at once. Anything
// else that cannot be read is refused with fail_usage: an unknown or ambiguous
// option, a missing or empty value, a value given to a flag, an empty operand, or an operand
// for a tool that takes none.
CommandLine read_command_line(const Tool &tool, int argc, char **argv);

// An option's value as a whole number from `low` to `high`; refused with exit_usage otherwise.
std::int64_t integer_value(const GivenOption &option, std::int64_t low, std::int64_t high);
// An option's value as an unsigned 64-bit number; refused with exit_usage otherwise.
std::uint64_t unsigned_value(const GivenOption &option);
