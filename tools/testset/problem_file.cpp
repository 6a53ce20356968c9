// Reading problem.yaml with yaml-cpp; every value is checked here for its form, and again by the
// option it becomes.
#include "tools/testset/problem_file.h"

#include <yaml-cpp/yaml.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/testset/files.h"

namespace {

// The validator's bounds a problem.yaml may set, by their option names.
const std::set<std::string> valued_bounds = {"max-n", "max-m", "max-t", "vmin", "vmax",
                                             "wmin",  "wmax",  "zmin",  "zmax"};
// Bounds that take true or false. True adds the option with an empty value; false adds nothing, as
// if the line were absent.
const std::set<std::string> flag_bounds = {"no-self-loops", "no-parallel-edges"};

// Walks the parsed testset section and appends what it finds to a ProblemSettings, in the file's
// order. It keeps the file's path so that a refusal at any depth can name it, and the first bad
// entry ends the reading by an exception.
struct Reader {
  std::string file;

  [[noreturn]] void refuse(const YAML::Node &node, const std::string &what) const {
    // yaml-cpp counts lines from 0, hence the 1 added below; a node without a position is reported
    // by the file alone.
    const YAML::Mark mark = node.Mark();
    const std::string where =
        mark.is_null() ? file : file + ": line " + std::to_string(mark.line + 1);
    throw Refusal(exit_bad_input, std::string(program_name()) + ": " + where + ": " + what);
  }

  std::string scalar(const YAML::Node &node, const std::string &key) const {
    if (!node.IsScalar()) refuse(node, key + " takes one value");
    return node.Scalar();
  }

  // Compares the scalar's text, so only these four lower-case spellings pass: "True" or "1" is
  // refused.
  bool flag(const YAML::Node &node, const std::string &key) const {
    const std::string text = scalar(node, key);
    if (text == "true" || text == "yes") return true;
    if (text == "false" || text == "no") return false;
    refuse(node, key + " is true or false, not '" + text + "'");
  }

  void read_bounds(const YAML::Node &bounds, ProblemSettings &settings) const {
    // A "bounds:" with only comments under it parses as null, which is how a new folder's
    // problem.yaml starts out; it sets no bounds.
    if (bounds.IsNull()) return;
    if (!bounds.IsMap()) refuse(bounds, "bounds holds 'name: value' lines");
    for (const auto &entry : bounds) {
      const std::string key = entry.first.Scalar();
      if (valued_bounds.count(key) != 0)
        settings.making.push_back({key, scalar(entry.second, key)});
      else if (flag_bounds.count(key) == 0)
        refuse(entry.first, "'" + key + "' is not a bound of the validator");
      else if (flag(entry.second, key))
        settings.making.push_back({key, ""});
    }
  }

  void read_kit(const YAML::Node &kit, ProblemSettings &settings) const {
    if (kit.IsNull()) return;
    if (!kit.IsMap()) refuse(kit, "testset holds 'setting: value' lines");
    for (const auto &entry : kit) {
      const std::string key = entry.first.Scalar();
      const YAML::Node &value = entry.second;
      if (key == "bounds") {
        read_bounds(value, settings);
      } else if (key == "allow") {
        const std::string list = scalar(value, key);
        // An empty list adds no option, the same as leaving the setting out.
        if (!list.empty()) settings.making.push_back({"allow", list});
      } else if (key == "layout") {
        settings.making.push_back({"layout", scalar(value, key)});
      } else if (key == "plan" || key == "tests" || key == "compile") {
        // Binds to the one field the key names, so the assignment and the check for an empty value
        // serve all three.
        std::string &setting = key == "plan"    ? settings.plan
                               : key == "tests" ? settings.tests
                                                : settings.compile;
        setting = scalar(value, key);
        if (setting.empty()) refuse(value, key + " may not be empty");
      } else if (key == "time_limit" || key == "memory_limit") {
        const std::string text = scalar(value, key);
        // The limit is kept twice: "time_limit: 2" gives the option {"time-limit", "2"}, text as
        // written, and the number 2.0 in settings.time_limit.
        settings.limits.push_back({key == "time_limit" ? "time-limit" : "memory-limit", text});
        // stod and stoi throw both for text that starts with no number and for one out of range,
        // such as "1e999" for the time limit; either becomes a refusal with its line.
        try {
          if (key == "time_limit")
            settings.time_limit = std::stod(text);
          else
            settings.memory_limit = std::stoi(text);
        } catch (const std::exception &) {
          refuse(value, key + " is a number, not '" + text + "'");
        }
      } else if (key == "stdio") {
        if (flag(value, key)) settings.limits.push_back({"stdio", ""});
      } else {
        refuse(entry.first, "'" + key + "' is not a setting of the testset section");
      }
    }
  }
};

}  // namespace

bool is_problem_folder(const std::string &path) {
  return exists(path + "/problem.yaml") && !exists(path + "/tests.json");
}

ProblemSettings read_problem(const std::string &folder) {
  ProblemSettings settings;
  // The paths are later joined without a separator, so "p" becomes "p/". An empty folder stays
  // empty, since a '/' would turn it into the root.
  settings.folder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const Reader reader{settings.folder + "problem.yaml"};
  const std::string text = read_whole_file(reader.file);
  YAML::Node root;
  try {
    root = YAML::Load(text);
  } catch (const YAML::Exception &error) {
    throw Refusal(exit_bad_input, std::string(program_name()) + ": " + reader.file + ": line " +
                                      std::to_string(error.mark.line + 1) + ": " + error.msg);
  }
  // An empty file, or one of comments only, is a problem with every setting at its default.
  if (root.IsNull()) return settings;
  if (!root.IsMap()) reader.refuse(root, "a problem file holds 'field: value' lines");
  // Only these two fields are looked up; others at the top level, such as validation, are passed
  // over without a refusal, unlike an unknown key inside testset.
  if (const YAML::Node name = root["name"]) settings.name = reader.scalar(name, "name");
  if (const YAML::Node kit = root["testset"]) reader.read_kit(kit, settings);
  return settings;
}
