// testset's --help: the whole of it, and each subcommand's own (its usage, its options and the
// common ones it takes). Built once from shared pieces, so that no text is written twice.
#pragma once

#include <string>
#include <vector>

struct SubcommandHelp {
  std::vector<const char *> synopses;  // what follows the program's name on each usage line
  std::string text;                    // the rest of the --help text
};

// The help of subcommand `name`; the whole help when `name` is no subcommand.
const SubcommandHelp &testset_help(const std::string &name);
