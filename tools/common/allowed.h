// The warnings a strict check lets through, one by one: "unique" for a spanning tree that equal
// weights leave open, "wrap" for values that may pass the 64-bit limit, as the validator's
// --allow=unique,wrap and a plan's allow= give them. Cost is a scan of two names.
#pragma once

#include <optional>
#include <string>

#include "io/options.h"

// The kinds of warning, as the validator's report names them for scripts.
inline constexpr char tree_not_unique_kind[] = "tree-not-unique";
inline constexpr char may_wrap_kind[] = "may-wrap";

struct AllowedWarnings {
  bool unique = false, wrap = false;
  // Whether a warning of `kind` is let through.
  bool allows(const std::string &kind) const;
  // The names let through, in the form add_allowed reads: "unique", "wrap", "unique,wrap" or "".
  std::string text() const;
  // Lets through what `other` lets through as well.
  void add(const AllowedWarnings &other);
};

// The name that lets a warning of `kind` through; empty for a kind that has none.
std::string allowing_name(const std::string &kind);

// Adds the comma-separated names of `list` to `allowed`; returns the first name that is not
// one of them (perhaps empty), or nullopt when every name is known.
std::optional<std::string> add_allowed(const std::string &list, AllowedWarnings &allowed);

// Every --allow given on the command line, each a list; a name that is not a warning's is
// refused as a usage error.
AllowedWarnings allowed_warnings(const CommandLine &line);
