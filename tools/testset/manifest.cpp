// The manifest's two files and the table, from records already checked by the caller.
#include "tools/testset/manifest.h"

#include <cinttypes>

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/testset/files.h"

std::string sums_text(const std::vector<TestRecord> &records) {
  std::string sums;
  for (const TestRecord &record : records)
    sums += record.input_sha256 + "  " + record.input + "\n" + record.answer_sha256 + "  " +
            record.answer + "\n";
  return sums;
}

std::vector<TestRecord> marking_duplicates(std::vector<TestRecord> records) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].duplicate_of.clear();
    for (std::size_t j = 0; j < i && records[i].duplicate_of.empty(); ++j)
      if (records[j].input_sha256 == records[i].input_sha256)
        records[i].duplicate_of = records[j].name;
  }
  return records;
}

void write_manifest(const std::string &folder, const std::string &layout,
                    const std::vector<TestRecord> &given) {
  const std::vector<TestRecord> records = marking_duplicates(given);
  const std::string sums = sums_text(records);
  std::string tests = "{\"version\":" + json_string(PROJECT_VERSION) +
                      ",\"layout\":" + json_string(layout) + ",\"tests\":[";
  for (std::size_t i = 0; i < records.size(); ++i)
    tests += (i == 0 ? "\n" : ",\n") + entry_json(records[i]);
  tests += "\n]}\n";
  // A manifest that says the same stays untouched, so that a build with nothing to do writes
  // nothing.
  // Both are written in full before either is replaced, so that a full disk leaves the two as
  // they were, agreeing.
  std::vector<std::pair<std::string, std::string>> changed;
  for (auto [name, text] : {std::pair{"/SHA256SUMS", &sums}, {"/tests.json", &tests}})
    if (!exists(folder + name) || read_whole_file(folder + name) != *text)
      changed.push_back({folder + name, *text});
  write_files_atomically(changed);
}

namespace {

[[noreturn]] void refuse_manifest(const std::string &folder, const JsonError &error) {
  throw Refusal(exit_file_error,
                folder + "/tests.json: cannot be read as a manifest: " + error.what());
}

Json manifest_document(const std::string &folder) {
  try {
    return parse_json(read_whole_file(folder + "/tests.json"));
  } catch (const JsonError &error) {
    refuse_manifest(folder, error);
  }
}

}  // namespace

std::vector<TestRecord> read_manifest(const std::string &folder) {
  const Json manifest = manifest_document(folder);
  std::vector<TestRecord> records;
  try {
    reading_json([&] {
      for (const Json &entry : json_array(manifest.at("tests")))
        records.push_back(read_record(entry));
    });
  } catch (const JsonError &error) {
    refuse_manifest(folder, error);
  }
  return records;
}

std::string read_manifest_layout(const std::string &folder) {
  try {
    return reading_json([&] { return json_bytes(manifest_document(folder).at("layout")); });
  } catch (const JsonError &error) {
    refuse_manifest(folder, error);
  }
}

namespace {

// A figure of the summary, or "-" when the validator did not give it. A mean has two decimals
// while it is small enough for its column.
std::string figure(const Json &summary, const char *group, const char *name) {
  const Json *value = summary_figure(summary, group, name);
  if (value == nullptr) return "-";
  if (name == nullptr || std::string(name) != "mean") return json_text(*value);
  char rounded[32];
  const double mean = value->get<double>();
  std::snprintf(rounded, sizeof rounded, mean < 1000 ? "%.2f" : "%.0f", mean);
  return rounded;
}

}  // namespace

void print_strength(std::FILE *out, const std::vector<TestRecord> &given) {
  // Every column but the last fits 100 columns; the source, last, is what a narrow terminal cuts.
  const char *row = "%-4s %-3s %6s %6s %6s %6s %6s %5s %6s %6s %6s %4s %5s %-11s %-4s %s\n";
  std::fprintf(out, row, "test", "smp", "n", "m", "t", "height", "chains", "seg", "seg", "verts",
               "verts", "hit", "solve", "warnings", "same", "source");
  std::fprintf(out, row, "", "", "", "", "", "", "", "mean", "max", "mean", "max", "", "s", "",
               "as", "");
  for (const TestRecord &record : marking_duplicates(given)) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", record.solve_seconds);
    const Json &summary = record.summary;
    std::fprintf(
        out, row, record.name.c_str(), record.sample ? "yes" : "", std::to_string(record.n).c_str(),
        std::to_string(record.m).c_str(), std::to_string(record.t).c_str(),
        figure(summary, "tree_height", nullptr).c_str(),
        figure(summary, "heavy_chains", nullptr).c_str(),
        figure(summary, "segments", "mean").c_str(), figure(summary, "segments", "largest").c_str(),
        figure(summary, "path_vertices", "mean").c_str(),
        figure(summary, "path_vertices", "largest").c_str(), bounds_reached(summary).c_str(),
        seconds, record.warnings.empty() ? "-" : record.warnings.c_str(),
        record.duplicate_of.c_str(), printable(record.source).c_str());
  }
}
