// Writing and reading the per-test JSON object.
#include "tools/testset/record.h"

#include <algorithm>
#include <cstdio>

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/common/sha256.h"
#include "tools/testset/files.h"

namespace {

// One more member of an object, with its leading comma, so it cannot be the first. `json` is put
// in as it is and must be valid JSON already: strings go through json_string before they come
// here.
std::string member(const char *name, const std::string &json) {
  return std::string(",\"") + name + "\":" + json;
}

// A path inside the folder: relative, with no "..", "." or empty part.
bool inside(const std::string &path) {
  if (path.empty() || path[0] == '/') return false;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    // For the last part `slash` is npos and the count runs past the end, which substr cuts to the
    // rest. "data/01.in" passes; "a//b" and "a/" fail on an empty part.
    const std::string part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// Plan order: the names are numbers, of one width within a plan but perhaps of two widths while
// a longer plan renames its tests.
bool before(const TestRecord &a, const TestRecord &b) {
  // Without leading zeros a shorter number is a smaller one, so "99" comes before "100", and
  // numbers of equal length compare as text. "007" and "07" are the same number; the full names
  // then settle the order, "007" first.
  const std::string x = test_number(a.name), y = test_number(b.name);
  if (x.size() != y.size()) return x.size() < y.size();
  return x != y ? x < y : a.name < b.name;
}

}  // namespace

// Writes the object on one line with its members in a fixed order. duplicate_of appears only when
// it is set, so read_record must treat it as optional.
std::string entry_json(const TestRecord &record) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", record.solve_seconds);
  return "{\"name\":" + json_string(record.name) + member("input", json_string(record.input)) +
         member("answer", json_string(record.answer)) +
         member("sample", record.sample ? "true" : "false") +
         member("plan_line", std::to_string(record.plan_line)) +
         member("source", json_string(record.source)) + member("n", std::to_string(record.n)) +
         member("m", std::to_string(record.m)) + member("t", std::to_string(record.t)) +
         member("input_sha256", json_string(record.input_sha256)) +
         member("answer_sha256", json_string(record.answer_sha256)) +
         member("solve_seconds", seconds) + member("warnings", json_string(record.warnings)) +
         (record.duplicate_of.empty() ? ""
                                      : member("duplicate_of", json_string(record.duplicate_of))) +
         member("summary", json_text(record.summary)) + "}";
}

std::string record_json(const TestRecord &record) {
  std::string text = entry_json(record);
  // Takes off the closing brace so that three more members can follow; entry_json must therefore
  // end in "}" and nothing after it.
  text.pop_back();
  return text + member("layout", json_string(record.layout)) +
         member("version", json_string(record.version)) + member("key", json_string(record.key)) +
         "}\n";
}

// The inverse of record_json, which also reads what entry_json writes. Members fetched with at()
// must be there; those in the loop at the end may be missing and then keep the field's initial
// value.
TestRecord read_record(const Json &value) {
  return reading_json([&] {
    TestRecord record;
    record.name = json_bytes(value.at("name"));
    record.input = json_bytes(value.at("input"));
    record.answer = json_bytes(value.at("answer"));
    record.sample = value.at("sample").get<bool>();
    record.plan_line = static_cast<int>(json_integer(value.at("plan_line")));
    record.source = json_bytes(value.at("source"));
    record.n = json_integer(value.at("n"));
    record.m = json_integer(value.at("m"));
    record.t = json_integer(value.at("t"));
    record.input_sha256 = json_bytes(value.at("input_sha256"));
    record.answer_sha256 = json_bytes(value.at("answer_sha256"));
    record.solve_seconds = value.at("solve_seconds").get<double>();
    record.summary = value.at("summary");
    // The name becomes part of a file name in record_path and is ordered as a number by `before`,
    // so it may hold digits only.
    if (record.name.empty() || record.name.find_first_not_of("0123456789") != std::string::npos)
      throw JsonError("the name '" + record.name + "' is not a test's number");
    // These paths are later appended to the test set's folder, as in differing_file, so a record
    // must not lead out of it.
    for (const std::string *path : {&record.input, &record.answer})
      if (!inside(*path)) throw JsonError("'" + *path + "' is outside the test set's folder");
    for (auto [field, name] : {std::pair{&record.layout, "layout"},
                               {&record.version, "version"},
                               {&record.key, "key"},
                               {&record.warnings, "warnings"},
                               {&record.duplicate_of, "duplicate_of"}})
      if (value.contains(name)) *field = json_bytes(value.at(name));
    return record;
  });
}

// The name without its leading zeros: "007" gives "7". A name of zeros only gives "", as min turns
// npos into the name's length.
std::string test_number(const std::string &name) {
  return name.substr(std::min(name.find_first_not_of('0'), name.size()));
}

std::string records_folder(const std::string &folder) { return folder + "/.testset"; }

std::string record_path(const std::string &folder, const std::string &name) {
  return records_folder(folder) + "/" + name + ".json";
}

std::string lock_path(const std::string &folder) { return records_folder(folder) + "/lock"; }

// Collects the records that read back, in plan order, whatever order the folder lists them in.
std::vector<TestRecord> read_records(const std::string &folder) {
  std::vector<TestRecord> records;
  for (const std::string &name : folder_names(records_folder(folder))) {
    // Six characters is the shortest name with something before ".json"; the lock file in the same
    // folder is passed over here.
    if (name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
    try {
      const TestRecord record =
          read_record(parse_json(read_whole_file(records_folder(folder) + "/" + name)));
      // A record under another test's file name is left out, so no two in the result share a name.
      if (record.name + ".json" == name) records.push_back(record);
    } catch (const JsonError &) {
      // A record that does not read back is as if missing: its test is built again.
    }
  }
  std::sort(records.begin(), records.end(), before);
  return records;
}

// For a test that has only moved within the plan: the record alone is rewritten, not the test's
// files, and nothing is written when the line is the same.
void refresh_plan_line(const std::string &folder, TestRecord &record, int line) {
  if (record.plan_line == line) return;
  record.plan_line = line;
  write_file_atomically(record_path(folder, record.name), record_json(record));
}

// Returns the path, relative to the folder, of the first file that is missing or whose digest
// differs, the input before the answer; "" means both match.
std::string differing_file(const std::string &folder, const TestRecord &record) {
  for (auto [path, digest] :
       {std::pair{record.input, record.input_sha256}, {record.answer, record.answer_sha256}})
    if (!exists(folder + "/" + path) || sha256_file(folder + "/" + path) != digest) return path;
  return "";
}

// How many of the summary's bounds were reached, out of all listed: two of three gives "2/3". A
// summary with no bounds gives "-" rather than "0/0".
std::string bounds_reached(const Json &summary) {
  const auto bounds = summary.find("bounds");
  if (bounds == summary.end() || !bounds->is_array() || bounds->empty()) return "-";
  int reached = 0;
  for (const Json &bound : *bounds) {
    const auto flag = bound.find("reached");
    // A bound whose flag is missing or not a boolean adds nothing here but still counts in the
    // total.
    reached += flag != bound.end() && flag->is_boolean() && flag->get<bool>();
  }
  return std::to_string(reached) + "/" + std::to_string(bounds->size());
}

// Looks up summary[group][name], or summary[group] when `name` is null. Gives null when a key is
// missing or the value is not a number. The pointer leads into `summary`, so it is good only while
// that object lives unchanged.
const Json *summary_figure(const Json &summary, const char *group, const char *name) {
  const Json *value = &summary;
  for (const char *key : {group, name}) {
    if (key == nullptr) break;
    const auto found = value->find(key);
    if (found == value->end()) return nullptr;
    value = &*found;
  }
  return value->is_number() ? value : nullptr;
}
