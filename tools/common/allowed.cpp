// One table pairs each name with its warning's kind and its flag.
#include "tools/common/allowed.h"

#include <cstring>

namespace {

// A row ties the name a user writes and the kind a report carries to the member of AllowedWarnings
// that both stand for, so a warning added here is known to every lookup below.
struct AllowedName {
  const char *name, *kind;
  bool AllowedWarnings::*flag;
};

constexpr AllowedName allowed_names[] = {{"unique", tree_not_unique_kind, &AllowedWarnings::unique},
                                         {"wrap", may_wrap_kind, &AllowedWarnings::wrap}};

// The entry whose `field` is `text`, or nullptr.
const AllowedName *entry(const char *AllowedName::*field, const std::string &text) {
  // The member pointer lets one search serve both columns, and comparing with a std::string
  // compares characters, not addresses.
  for (const AllowedName &known : allowed_names)
    if (text == known.*field) return &known;
  return nullptr;
}

}  // namespace

bool AllowedWarnings::allows(const std::string &kind) const {
  const AllowedName *known = entry(&AllowedName::kind, kind);
  // A kind with no row is never let through.
  return known != nullptr && this->*known->flag;
}

std::string AllowedWarnings::text() const {
  std::string list;
  // Names come out in table order, whatever order they were given in: "wrap,unique" reads back as
  // "unique,wrap".
  for (const AllowedName &known : allowed_names)
    if (this->*known.flag) list += (list.empty() ? "" : ",") + std::string(known.name);
  return list;
}

void AllowedWarnings::add(const AllowedWarnings &other) {
  for (const AllowedName &known : allowed_names)
    if (other.*known.flag) this->*known.flag = true;
}

std::string allowing_name(const std::string &kind) {
  const AllowedName *known = entry(&AllowedName::kind, kind);
  return known != nullptr ? known->name : "";
}

std::optional<std::string> add_allowed(const std::string &list, AllowedWarnings &allowed) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = list.find(',', from);
    // Without a further comma the count is huge and substr stops at the end of the list. For
    // "unique,wrap" the names start at 0 and 7; for "unique," the second name is empty and is
    // returned as unknown.
    const std::string name = list.substr(from, comma - from);
    const AllowedName *known = entry(&AllowedName::name, name);
    if (known == nullptr) return name;
    allowed.*known->flag = true;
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
