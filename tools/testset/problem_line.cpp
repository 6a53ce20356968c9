// The folder's settings and the command line's, side by side.
#include "tools/testset/problem_line.h"

#include <cstring>
#include <set>

#include "tools/common/ranges.h"

namespace {

// Every option a problem.yaml can set: the validator's bounds, and these.
std::set<std::string> setting_names() {
  // The bounds are taken from the validator's own option table rather than listed again, so this
  // set follows that table.
  std::set<std::string> names = {"allow", "layout", "time-limit", "memory-limit", "stdio"};
  for (const KnownOption &known : with_bound_options({})) names.insert(known.name);
  return names;
}

// A flag has no value to show: "--stdio", but "--vmax=5".
std::string option_text(const std::string &name, const std::string &value, bool flag) {
  return "--" + name + (flag ? "" : "=" + value);
}

}  // namespace

CommandLine with_problem_settings(const CommandLine &line, const ProblemSettings &problem,
                                  const std::vector<KnownOption> &options) {
  std::vector<std::pair<std::string, std::string>> settings = problem.making;
  settings.insert(settings.end(), problem.limits.begin(), problem.limits.end());
  const bool overriding = line.last("override") != nullptr;
  const std::set<std::string> names = setting_names();
  for (const GivenOption &given : line.options) {
    const std::string name = given.known->name;
    if (names.count(name) == 0 || overriding) continue;
    // Stays "nothing" when the file does not give the setting, and that too counts as a
    // difference. With "vmax: 100" in the file, --vmax=100 passes and --vmax=200 is refused.
    // Values are compared as text, so --vmax=0100 is refused as well.
    std::string file_text = "nothing";
    bool same = false;
    for (const auto &[set_name, value] : settings)
      if (set_name == name) {
        file_text = option_text(name, value, given.known->value_name == nullptr);
        same = value == given.value;
      }
    if (!same)
      fail_usage(option_text(name, given.value, given.known->value_name == nullptr) +
                 " differs from " + problem.folder + "problem.yaml, which gives " + file_text +
                 ": change the file, or give --override");
  }
  // The folder's options go first, so with --override a lookup that takes the last one given finds
  // the command line's. A setting that `options` does not list is dropped silently, which lets one
  // problem.yaml serve subcommands with different tables.
  CommandLine merged;
  for (const auto &[name, value] : settings)
    for (const KnownOption &known : options)
      if (name == known.name) merged.options.push_back({&known, value});
  merged.options.insert(merged.options.end(), line.options.begin(), line.options.end());
  merged.operands = line.operands;
  return merged;
}
