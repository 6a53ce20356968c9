// The warnings a strict check lets through, one by one: "unique" for a spanning tree that equal
// weights leave open, "wrap" for values that may pass the 64-bit limit, as in
// --allow=unique,wrap. Shared by every tool that validates strictly; cost is a scan of the names.
#pragma once

#include <optional>
#include <string>

#include "io/options.h"
#include "tools/validator/fragility.h"

struct AllowedWarnings {
  bool unique = false, wrap = false;
  bool allows(const Warning &warning) const;
};

// Adds the comma-separated names of `list` to `allowed`; returns the first name that is not
// one of them (perhaps empty), or nullopt when every name is known.
std::optional<std::string> add_allowed(const std::string &list, AllowedWarnings &allowed);

// Every --allow given on the command line, each a list; a name that is not a warning's is
// refused as a usage error.
AllowedWarnings allowed_warnings(const CommandLine &line);
