// The names stand for the warning kinds that fragility.cpp gives.
#include "tools/validator/allowed.h"

#include <cstring>

// Parses the names given to --allow into two flags and tests a warning's kind against them.
// allowed_warnings feeds each such option's list to add_allowed, which sets flags and does not
// clear them, so repeated options add up.
bool AllowedWarnings::allows(const Warning &warning) const {
  return (unique && std::strcmp(warning.kind, "tree-not-unique") == 0) ||
         (wrap && std::strcmp(warning.kind, "may-wrap") == 0);
}

std::optional<std::string> add_allowed(const std::string &list, AllowedWarnings &allowed) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = list.find(',', from);
    // With no comma left the length is huge and substr stops at the end of the text. An empty list
    // or a trailing comma gives an empty name, returned as unknown.
    const std::string name = list.substr(from, comma - from);
    if (name == "unique")
      allowed.unique = true;
    else if (name == "wrap")
      allowed.wrap = true;
    else
      return name;
    if (comma == std::string::npos) return std::nullopt;
    from = comma + 1;
  }
}

AllowedWarnings allowed_warnings(const CommandLine &line) {
  AllowedWarnings allowed;
  for (const GivenOption &option : line.options) {
    if (std::strcmp(option.known->name, "allow") != 0) continue;
    if (const std::optional<std::string> unknown = add_allowed(option.value, allowed))
      fail_usage("--allow takes 'unique' and 'wrap', separated by commas, not '" + *unknown + "'");
  }
  return allowed;
}
