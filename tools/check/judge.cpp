// The jury's side is settled first, so that a broken one is a fail whatever the contestant wrote.
#include "tools/check/judge.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "driver/driver.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "tools/check/answer.h"
#include "tools/common/input_bytes.h"

namespace {

// A descriptor open for reading, closed when it goes; refused as a file error when it cannot be
// had. `nonblocking`: an instance only opened must not wait on a FIFO's writer.
class OpenFile {
 public:
  OpenFile(const std::string &path, bool nonblocking = false)
      : descriptor(open_operand(path, nonblocking)) {}
  ~OpenFile() {
    if (descriptor > 0) close(descriptor);
  }
  OpenFile(const OpenFile &) = delete;
  OpenFile &operator=(const OpenFile &) = delete;

  const int descriptor;
};

// What the solver writes while it lives, held in memory; the solver's stream is given back
// when it goes.
class HeldOutput {
 public:
  HeldOutput() {
    output = open_memstream(&bytes, &length);
    if (output == nullptr) {
      output = stdout;
      throw std::bad_alloc();
    }
  }
  ~HeldOutput() {
    std::fclose(output);
    output = stdout;
    std::free(bytes);
  }
  HeldOutput(const HeldOutput &) = delete;
  HeldOutput &operator=(const HeldOutput &) = delete;

  std::string text() {
    std::fflush(output);
    return std::string(bytes, length);
  }

 private:
  char *bytes = nullptr;
  std::size_t length = 0;
};

// The solver's answer for the instance at `path`; its refusal escapes.
std::string solve(const std::string &path) {
  const OpenFile file(path);
  HeldOutput held;
  input.bind(file.descriptor, operand_name(path).c_str());
  solve_instance();
  return held.text();
}

Answer jury_answer(const std::string &instance, const std::optional<std::string> &jury) {
  if (!jury) {
    const std::string solved = solve(instance);
    InputBytes bytes(solved);
    return read_answer(bytes);
  }
  const OpenFile only_opened(instance, true);
  const OpenFile file(*jury);
  const std::string name = operand_name(*jury);
  InputBytes bytes(file.descriptor, name.c_str());
  Answer answer = read_answer(bytes);
  if (!answer.fault.empty()) answer.fault = "the jury's answer " + name + ": " + answer.fault;
  return answer;
}

Verdict compare(const Answer &given, const Answer &expected) {
  const std::int64_t given_numbers[2] = {given.total, given.maximum};
  const std::int64_t expected_numbers[2] = {expected.total, expected.maximum};
  char line[160];
  for (int i = 0; i < 2; ++i) {
    if (given_numbers[i] == expected_numbers[i]) continue;
    std::snprintf(line, sizeof line, "%s is %" PRId64 ", expected %" PRId64, answer_numbers[i],
                  given_numbers[i], expected_numbers[i]);
    return {Outcome::wrong_answer, line};
  }
  std::snprintf(line, sizeof line, "%" PRId64 " %" PRId64, given.total, given.maximum);
  return {Outcome::accepted, line};
}

const char *const outcome_words[] = {"ok", "wrong answer", "presentation error", "fail"};

}  // namespace

std::string Verdict::line() const {
  return std::string(outcome_words[static_cast<int>(outcome)]) + ": " + detail;
}

Verdict judge(const std::string &instance, const std::string &contestant,
              const std::optional<std::string> &jury) {
  try {
    const Answer expected = jury_answer(instance, jury);
    if (!expected.fault.empty()) return {Outcome::fail, printable(expected.fault)};
    const OpenFile file(contestant);
    const std::string name = operand_name(contestant);
    InputBytes bytes(file.descriptor, name.c_str());
    const Answer given = read_answer(bytes);
    if (!given.fault.empty()) return {Outcome::presentation_error, given.fault};
    return compare(given, expected);
  } catch (const Refusal &refusal) {
    return {Outcome::fail, refusal.what()};
  } catch (const std::bad_alloc &) {
    return {Outcome::fail, "the memory the check needs cannot be allocated"};
  }
}
