// The bounds a build was made under, kept as text in the records folder.
#include "tools/testset/revalidate.h"

#include <cstdio>

#include "tools/common/checked_file.h"
#include "tools/common/scratch.h"
#include "tools/common/validator_report.h"
#include "tools/testset/files.h"

namespace {

// Decides whether a folder's tests must be validated again, by comparing the text noted after a
// build with the text of the present settings. When they differ, the planned tests that have a
// record and an input file go through the validator one by one, and the failures are gathered into
// one refusal. Only note_bounds writes the note, so a refused build leaves the old text and the
// next attempt checks again.
std::string bounds_path(const std::string &folder) { return records_folder(folder) + "/bounds"; }

// Compared as plain text, so a mere reordering of the bounds counts as a change.
std::string bounds_text(const BuildSettings &settings) {
  std::string text = "allow " + settings.allowed.text() + "\n";
  for (const std::string &bound : settings.bounds) text += bound + "\n";
  return text;
}

}  // namespace

void revalidate_on_new_bounds(const Plan &plan, const BuildSettings &settings) {
  const std::string noted = bounds_path(settings.folder);
  // With no note there is nothing to compare with, so nothing is checked.
  if (!exists(noted) || read_whole_file(noted) == bounds_text(settings)) return;
  const std::vector<TestRecord> records = read_records(settings.folder);
  const ScratchFolder scratch;
  int failing = 0;
  for (const PlannedTest &test : plan.tests)
    for (const TestRecord &record : records) {
      if (record.name != test.name || !exists(settings.folder + "/" + record.input)) continue;
      // A warning passes if either the test or the settings allow it.
      AllowedWarnings allowed = test.allowed;
      allowed.add(settings.allowed);
      const ValidatorReport report =
          validate_input(sibling_tool("validate"), settings.bounds,
                         settings.folder + "/" + record.input, scratch / "report");
      // A validator error takes precedence; otherwise the first warning not allowed becomes the
      // reason.
      std::string why = report.valid ? "" : report.error;
      for (const ValidatorWarning &warning : report.warnings)
        if (why.empty() && !allowed.allows(warning.kind))
          why = "warning not allowed: " + warning.message;
      if (why.empty()) continue;
      ++failing;
      std::fprintf(stderr, "%s\n",
                   printable(std::string(program_name()) + ": " + plan.path + ": line " +
                             std::to_string(test.line) + " (test " + test.name +
                             "): no longer passes the new bounds: " + why)
                       .c_str());
    }
  if (failing > 0)
    throw Refusal(exit_bad_input, std::string(program_name()) + ": " + std::to_string(failing) +
                                      " test(s) of " + settings.folder +
                                      " no longer pass the new bounds");
}

void note_bounds(const BuildSettings &settings) {
  write_file_atomically(bounds_path(settings.folder), bounds_text(settings));
}
