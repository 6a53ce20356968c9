// Each check in turn, mismatches gathered as lines; temporary files in a folder of their own.
#include "tools/testset/verify.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/common/child_complaint.h"
#include "tools/common/process.h"
#include "tools/common/scratch.h"
#include "tools/common/sha256.h"
#include "tools/testset/files.h"
#include "tools/testset/make_test.h"
#include "tools/testset/manifest.h"
#include "tools/testset/plan.h"
#include "tools/testset/record.h"
#include "tools/testset/strays.h"

namespace {

// Compares a built test set with its manifest and prints each difference as it is met.
// verify_tests reads the records once and hands them to the checks in turn: the sums file, the
// files with their answers solved again, the plan if given, and the strays. They share one
// Mismatches, whose count decides the result, and one scratch file that solver and gen runs write
// to, so the runs must stay one after another.
class Mismatches {
 public:
  void add(const std::string &line) {
    std::printf("%s\n", printable(line).c_str());
    ++count;
  }
  int total() const { return count; }

 private:
  int count = 0;
};

// The digest of a file, or why there is none ("cannot be opened: ..."), without its name.
struct Digest {
  std::string hex, reason;
};

Digest digest_of(const std::string &path) {
  try {
    return {sha256_file(path), ""};
  } catch (const Refusal &refusal) {
    // check_files puts the path in front itself, so a leading copy is cut; a message that starts
    // otherwise is kept whole.
    const std::string what = refusal.what(), lead = printable(path) + ": ";
    return {"", what.compare(0, lead.size(), lead) == 0 ? what.substr(lead.size()) : what};
  }
}

void check_sums(const std::string &folder, const std::vector<TestRecord> &records,
                Mismatches &mismatches) {
  // The expected text is built from the records alone and compared byte for byte, so order and
  // spacing count too; the files themselves are hashed in check_files.
  if (read_whole_file(folder + "/SHA256SUMS") != sums_text(records))
    mismatches.add("SHA256SUMS: does not list the files and digests tests.json gives");
}

void check_files(const std::string &folder, const TestRecord &record, const ScratchFolder &scratch,
                 Mismatches &mismatches) {
  // The input goes first, since a changed input ends the check; a changed answer does not, and the
  // solver still runs below.
  for (auto [path, digest] :
       {std::pair{record.input, record.input_sha256}, {record.answer, record.answer_sha256}}) {
    const Digest found = digest_of(folder + "/" + path);
    if (found.hex == digest) continue;
    if (found.hex.empty())
      mismatches.add(path + ": " + found.reason);
    else
      mismatches.add(path + ": sha256 " + found.hex + ", the manifest says " + digest);
    // An input that is not the one digested says all: solving it again would say it twice.
    if (path == record.input) return;
  }
  const ChildRun solve = solver_run(folder + "/" + record.input, scratch / "file");
  const ChildExit solved = run_child(solve);
  // The scratch file is hashed only after a status of 0, because a failed run leaves no answer
  // worth comparing.
  if (solved.status != 0)
    mismatches.add(record.input + ": cannot be solved: " + complaint(solve, solved));
  else if (sha256_file(scratch / "file") != record.answer_sha256)
    mismatches.add(record.answer + ": the solver now gives another answer");
}

void check_plan(const std::string &plan_path, const std::vector<TestRecord> &records,
                const ScratchFolder &scratch, Mismatches &mismatches) {
  const Plan plan = read_plan(plan_path);
  for (const PlannedTest &test : plan.tests) {
    const std::string where =
        plan_path + ": line " + std::to_string(test.line) + " (test " + test.name + ")";
    const TestRecord *record = nullptr;
    for (const TestRecord &candidate : records)
      if (candidate.name == test.name) record = &candidate;
    if (record == nullptr) {
      mismatches.add(where + ": not in the manifest");
      continue;
    }
    // A test whose source or line differs is reported once and not made again: its recipe is no
    // longer the one the manifest recorded.
    if (record->source != test.source() || record->plan_line != test.line) {
      mismatches.add(where + ": the manifest has '" + record->source + "' from line " +
                     std::to_string(record->plan_line));
      continue;
    }
    std::string made;
    if (test.generated) {
      const ChildRun gen = gen_run(test, scratch / "file");
      const ChildExit exit = run_child(gen);
      // A failed run puts its complaint here, and an unreadable file below gives an empty string;
      // neither is a sha256, so one comparison catches both.
      made = exit.status == 0 ? sha256_file(scratch / "file") : complaint(gen, exit);
    } else {
      made = digest_of(test.file).hex;
    }
    if (made != record->input_sha256)
      mismatches.add(where + ": " + (test.generated ? "gen now writes" : "the file now holds") +
                     " another input than " + record->input);
  }
  // Planned tests missing from the manifest were reported one by one above, so only a surplus is
  // left to tell: 5 records against 3 planned tests add one line.
  if (records.size() > plan.tests.size())
    mismatches.add("the manifest holds " + std::to_string(records.size()) + " tests, the plan " +
                   std::to_string(plan.tests.size()));
}

// Every file no test owns; the plan's own files are kept when it is given.
void check_strays(const std::string &folder, const std::vector<TestRecord> &records,
                  const std::string &plan_path, Mismatches &mismatches) {
  Layout layout = Layout::plain;
  read_layout(read_manifest_layout(folder), layout);
  std::vector<std::string> kept;
  if (!plan_path.empty()) {
    kept.push_back(plan_path);
    for (const PlannedTest &test : read_plan(plan_path).tests)
      if (!test.generated) kept.push_back(test.file);
  }
  for (const std::string &path : stray_files(folder, layout, records, kept))
    mismatches.add(path + ": no test owns it");
}

}  // namespace

int verify_tests(const std::string &folder, const std::string &plan_path) {
  const std::vector<TestRecord> records = read_manifest(folder);
  Mismatches mismatches;
  const ScratchFolder scratch;
  check_sums(folder, records, mismatches);
  for (const TestRecord &record : records) check_files(folder, record, scratch, mismatches);
  if (!plan_path.empty()) check_plan(plan_path, records, scratch, mismatches);
  check_strays(folder, records, plan_path, mismatches);
  // Without this line an empty manifest could end with no mismatch and pass as 0 matching tests.
  if (records.empty()) mismatches.add("the manifest lists no test");
  if (mismatches.total() == 0) {
    std::printf("%s: all %zu tests match\n", printable(folder).c_str(), records.size());
    return 0;
  }
  std::printf("%s: %d %s in %zu tests\n", printable(folder).c_str(), mismatches.total(),
              mismatches.total() == 1 ? "mismatch" : "mismatches", records.size());
  return exit_bad_input;
}
