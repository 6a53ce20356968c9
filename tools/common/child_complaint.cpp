// A failed child's first words, named after its program.
#include "tools/common/child_complaint.h"

// Without a slash, rfind gives npos and adding 1 wraps to 0, keeping the whole name. "bin/gen"
// complaining "bad n" gives "gen: bad n"; a line already led by "gen: " stays unchanged.
std::string complaint(const ChildRun &run, const ChildExit &exit) {
  const std::string who = run.argv[0].substr(run.argv[0].rfind('/') + 1) + ": ";
  const std::string first = exit.errors.substr(0, exit.errors.find('\n'));
  if (first.compare(0, who.size(), who) == 0) return first;
  if (!first.empty()) return who + first;
  return who + (exit.signal != 0 ? "ended by signal " + std::to_string(exit.signal)
                                 : "exited with status " + std::to_string(exit.status));
}
