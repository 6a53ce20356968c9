// Submissions found and made runnable; nothing is run here but the compiler.
#include "tools/testset/submissions.h"

#include <algorithm>
#include <stdexcept>

#include "io/fail.h"
#include "tools/common/words.h"
#include "tools/runner/run_solution.h"
#include "tools/testset/files.h"
#include "tools/testset/programs.h"

// Turns a problem's solutions into runnable commands and judges the verdicts they earn. The table
// ties each folder to its expected verdict; folder_submissions walks it and has submission_command
// build each command, while named_submission does the same job for one command-line text.
// expectation_met needs the verdicts of finished runs, so it comes last.
const VerdictFolder verdict_folders[5] = {{"accepted", Verdict::ok},
                                          {"wrong_answer", Verdict::wrong_answer},
                                          {"time_limit_exceeded", Verdict::time_limit},
                                          {"run_time_error", Verdict::runtime_error},
                                          {"memory_limit_exceeded", Verdict::memory_limit}};

namespace {

bool ends_with(const std::string &text, const std::string &end) {
  // The strict size test means a name that is nothing but the ending does not match: "a.py" ends
  // with ".py", a file called ".py" does not.
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::vector<std::string> submission_command(const std::string &path, const std::string &cache,
                                            const std::string &compile) {
  if (is_cpp_source(path)) return {compiled_source(path, cache, compile)};
  if (ends_with(path, ".py")) return {program_path("python3"), absolute(path)};
  return {absolute(path)};
}

std::vector<Submission> folder_submissions(const std::string &problem, const std::string &cache,
                                           const std::string &compile) {
  std::vector<Submission> found;
  for (const VerdictFolder &verdict : verdict_folders) {
    const std::string folder = problem + "/submissions/" + verdict.folder;
    for (const std::string &name : folder_names(folder)) {
      const std::string path = folder + "/" + name;
      // Skipped ahead of submission_command, so such a file is not compiled.
      if (name[0] == '.' || ends_with(name, "~")) continue;  // an editor's or a system's file
      found.push_back({std::string(verdict.folder) + "/" + name,
                       submission_command(path, cache, compile), verdict.expected});
    }
  }
  return found;
}

Submission named_submission(const std::string &text, Verdict expected) {
  // The first '=' splits the text, so the command may hold more of them: slow=./a --mode=x gives
  // the name slow and the words ./a and --mode=x.
  const std::size_t equals = text.find('=');
  if (equals == 0 || equals == std::string::npos || equals + 1 == text.size())
    fail_usage("--solution takes NAME=COMMAND, not '" + text + "'");
  Submission submission{text.substr(0, equals), {}, expected};
  try {
    submission.command = split_words(text.substr(equals + 1));
  } catch (const std::invalid_argument &refusal) {
    fail_usage("--solution=" + text + ": " + refusal.what());
  }
  // A command of blanks passes the length test above, yet has no word to run.
  if (submission.command.empty()) fail_usage("--solution=" + text + ": no command");
  return submission;
}

bool expectation_met(Verdict expected, const std::vector<Verdict> &given) {
  // A Kattis judge knows no presentation error: it is a wrong answer.
  std::vector<Verdict> verdicts = given;
  std::replace(verdicts.begin(), verdicts.end(), Verdict::presentation_error,
               Verdict::wrong_answer);
  const auto is = [](Verdict verdict) { return [verdict](Verdict v) { return v == verdict; }; };
  if (expected == Verdict::ok)
    return std::all_of(verdicts.begin(), verdicts.end(), is(Verdict::ok));
  // With wrong_answer expected, OK and PE pass, two OKs fail for want of the verdict, and WA with
  // a time limit fails the second condition. An empty list meets only an expected OK.
  return std::any_of(verdicts.begin(), verdicts.end(), is(expected)) &&
         std::all_of(verdicts.begin(), verdicts.end(),
                     [&](Verdict v) { return v == Verdict::ok || v == expected; });
}
