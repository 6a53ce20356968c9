// The checker's judgement of one contestant answer against the jury's, which is read from a
// file or, when none is given, solved from the instance in this process. Cost: two small reads,
// or one solve.
#pragma once

#include <optional>
#include <string>

enum class Outcome { accepted, wrong_answer, presentation_error, fail };

struct Verdict {
  Outcome outcome;
  std::string detail;  // printable: "3 4", "the total is 5, expected 3", ...

  // The one line: "ok: 3 4", "wrong answer: ...", "presentation error: ...", "fail: ...".
  std::string line() const;
};

// Judges the answer in `contestant` ("-": standard input, as any one of the files may be) for the
// instance `instance`. With `jury`, its answer is the jury's and `instance` is only opened, never
// read; without, the instance is solved. Whatever keeps it from judging (a jury's answer that is no
// answer, an instance the solver refuses, a file that cannot be read, memory) is a fail, never a
// wrong answer.
Verdict judge(const std::string &instance, const std::string &contestant,
              const std::optional<std::string> &jury);
