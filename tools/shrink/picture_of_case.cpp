// Halving over the case's operations, a trial each, then one run of the validator.
#include "tools/shrink/picture_of_case.h"

#include "io/fail.h"
#include "tools/common/checked_file.h"
#include "tools/common/process.h"
#include "tools/common/scratch.h"

// Finds where a failure shows by cutting the operations short and trying each cut, then has the
// validator draw a case with one operation marked. An invalid cut counts as not failing. The full
// case is not tried again, so the caller must pass one known to fail as `failure`.
std::int64_t failing_operation(Judge &judge, const Case &found, Verdict failure,
                               const std::vector<std::string> &allowed) {
  auto fails_within = [&](std::size_t count) {
    Case cut = found;
    cut.operations.resize(count);
    const Trial trial = judge.trial(case_text(cut), &allowed);
    return trial.valid && trial.result.verdict == failure;
  };
  // The case with `passes` operations does not fail so, the one with `fails` does.
  std::size_t passes = 0, fails = found.operations.size();
  // Trying the cut with no operations makes `passes` = 0 true before the halving relies on it.
  if (fails == 0 || fails_within(0)) return 0;
  while (fails - passes > 1) {
    // The middle lies strictly between the two, so the gap shrinks each time. With 8 operations
    // failing from the 5th on, 4 passes, 6 fails, 5 fails, and the answer is 5.
    const std::size_t middle = passes + (fails - passes) / 2;
    (fails_within(middle) ? fails : passes) = middle;
  }
  return static_cast<std::int64_t>(fails);
}

void write_picture(const std::string &validator, const std::string &case_path,
                   std::int64_t operation, const std::string &dot_path) {
  const ScratchFolder scratch;
  ChildRun draw;
  draw.argv = {validator, "--dot"};
  if (operation > 0) draw.argv.push_back("--op=" + std::to_string(operation));
  draw.argv.push_back(case_path);
  draw.standard_output = scratch / "picture.dot";
  const ChildExit drawn = run_child(draw);
  if (drawn.status != 0) {
    // These two statuses keep their meaning for the caller; any other becomes exit_file_error.
    const bool passed_on = drawn.status == exit_bad_input || drawn.status == exit_no_memory;
    const std::string said = drawn.errors.substr(0, drawn.errors.find('\n'));
    throw Refusal(passed_on ? drawn.status : exit_file_error,
                  said.empty() ? validator + ": drew no picture of " + case_path : said);
  }
  // Reached only after the validator exited 0, so a failed drawing leaves `dot_path` as it was.
  write_file_atomically(dot_path, read_whole_file(draw.standard_output));
}
