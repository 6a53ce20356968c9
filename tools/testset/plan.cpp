// Reading a plan line by line; file lines are checked to be readable as the plan is read.
#include "tools/testset/plan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "io/fail.h"
#include "tools/common/words.h"
#include "tools/testset/files.h"

// Turns a plan's text into named tests, stopping at the first line that cannot be one. read_plan
// hands the lines in order to read_line, which takes off the marks, settles the command and
// reports a problem through its error string; read_plan then adds the path and line number and
// throws. Names are given last, once the number of tests is known. source() goes the other way,
// quoting a test's words again after its command, without its marks.
std::string PlannedTest::source() const {
  std::string text = generated ? "gen" : "file";
  for (const std::string &word : words) text += " " + shell_quote(word);
  return text;
}

namespace {

// Pads to the width of the count, and to two digits at least: index 0 of 5 is "01", index 6 of 120
// is "007". `index` must be below `count`, or the subtraction of sizes could wrap round.
std::string number_name(std::size_t index, std::size_t count) {
  const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
  std::string name = std::to_string(index + 1);
  return std::string(width - name.size(), '0') + name;
}

// The test on one line, or the reason it is not one; no test (line 0) for a blank line.
PlannedTest read_line(const std::string &text, const std::string &folder, std::string &error) {
  PlannedTest test;
  // A message is a C string on the way out: a NUL would cut it short.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    error = "a NUL byte at character " + std::to_string(nul + 1) + ": a plan is text";
    return test;
  }
  std::vector<std::string> words;
  try {
    words = split_words(text, Expansions::refused);
  } catch (const std::invalid_argument &refusal) {
    error = refusal.what();
    return test;
  }
  std::size_t at = 0;
  // Marks may come in either order before the command; the first other word ends them.
  for (; at < words.size(); ++at) {
    const std::string &word = words[at];
    if (word == "sample") {
      if (test.sample) error = "'sample' is given twice";
      test.sample = true;
    } else if (word.compare(0, 6, "allow=") == 0) {
      if (!test.allowed.text().empty()) error = "'allow=' is given twice";
      if (add_allowed(word.substr(6), test.allowed))
        error = "'" + word + "' allows only unique, wrap or unique,wrap";
    } else {
      break;
    }
    if (!error.empty()) return test;
  }
  // Marks without a command are an error, while no words at all leaves both line at 0 and error
  // empty, which read_plan skips.
  if (at == words.size()) {
    if (at != 0) error = "a test needs 'gen OPTIONS...' or 'file PATH' after its marks";
    return test;
  }
  test.words.assign(words.begin() + static_cast<long>(at) + 1, words.end());
  if (words[at] == "gen") {
    test.generated = true;
  } else if (words[at] == "file") {
    if (test.words.size() != 1) {
      error = "'file' takes one path";
      return test;
    }
    const std::string &path = test.words[0];
    // A relative path counts from the plan's folder, not the working directory. The two are joined
    // as they are, so `folder` has to be empty or end in '/'.
    test.file = path[0] == '/' ? path : folder + path;
    struct stat status;
    if (access(test.file.c_str(), R_OK) != 0)
      error = "file '" + test.file + "' cannot be read: " + std::strerror(errno);
    else if (stat(test.file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
      error = "file '" + test.file + "' is not a regular file";
  } else {
    error = "'" + words[at] + "' is not a test: a line is 'gen OPTIONS...' or 'file PATH'";
  }
  // Any value but 0 tells read_plan that the line holds a test; it puts the real number in.
  test.line = 1;
  return test;
}

}  // namespace

Plan read_plan(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) fail_file(path.c_str(), "cannot be opened: %s", std::strerror(errno));
  Plan plan{path, {}};
  std::string text;
  for (int number = 1; std::getline(file, text); ++number) {
    std::string error;
    PlannedTest test = read_line(text, folder_of(path), error);
    // Invisible in any message, and it would make the first word no test.
    if (number == 1 && text.compare(0, 3, "\xef\xbb\xbf") == 0)
      error = "the plan starts with a UTF-8 byte-order mark: save it without one";
    if (!error.empty())
      throw Refusal(exit_bad_input, path + ": line " + std::to_string(number) + ": " + error);
    if (test.line == 0) continue;
    test.line = number;
    plan.tests.push_back(test);
  }
  // getline ends the loop alike at the end of the file and on a failed read, so this comes before
  // the empty check: a failed read must not be reported as an empty plan.
  if (file.bad()) fail_file(path.c_str(), "cannot be read: %s", std::strerror(errno));
  if (plan.tests.empty()) throw Refusal(exit_bad_input, path + ": the plan holds no test");
  for (std::size_t i = 0; i < plan.tests.size(); ++i)
    plan.tests[i].name = number_name(i, plan.tests.size());
  return plan;
}
