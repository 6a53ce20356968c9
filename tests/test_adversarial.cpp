// Systematic and hostile inputs, solved in-process: every cut of a valid instance, wrapped and
// out-of-range numbers in each count and vertex slot, and random bytes. Each runs in milliseconds.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "io/fail.h"
#include "tests/reference.h"
#include "tests/support.h"

namespace {

// The answer, or the refusal spelled so that one string comparison checks status and message.
std::string outcome(const std::string &text) {
  try {
    return solve_in_process(text);
  } catch (const Refusal &refusal) {
    return "refused with status " + std::to_string(refusal.status) + ": " + refusal.what();
  }
}

std::string refused(const std::string &message) {
  return "refused with status 1: 9.in: " + message;
}

bool answered(const std::string &result) { return result.rfind("refused", 0) != 0; }

// Input bytes made readable in a failure message: GoogleTest's literal escapes every byte
// outside printable ASCII, where printable() keeps 0x80 to 0xFF, which these inputs use.
std::string shown(const std::string &text) { return testing::PrintToString(text); }

bool digit(char c) { return c >= '0' && c <= '9'; }

// Where each number of `text` starts and ends: the reader takes every maximal run of digits as
// one number, since the character ending a run is consumed and can never start the next.
struct Span {
  std::size_t first, end;
};

std::vector<Span> digit_runs(const std::string &text) {
  std::vector<Span> runs;
  for (std::size_t i = 0; i < text.size();) {
    if (!digit(text[i])) {
      ++i;
      continue;
    }
    const std::size_t first = i;
    while (i < text.size() && digit(text[i])) ++i;
    runs.push_back({first, i});
  }
  return runs;
}

// The refusal for an input that holds only the first `read` numbers of the layout.
std::string ends_after(std::int64_t read, std::int64_t n, std::int64_t m, std::int64_t t) {
  auto of = [](std::int64_t i, std::int64_t count) {
    return std::to_string(i) + " of " + std::to_string(count);
  };
  static const char *const header[] = {"n", "m", "t"};
  if (read < 3) return std::string("the input ends before the header number ") + header[read];
  read -= 3;
  if (read < n) return "the input ends before the value of vertex " + of(read + 1, n);
  read -= n;
  if (read < 3 * m) return "the input ends inside edge " + of(read / 3 + 1, m);
  read -= 3 * m;
  return "the input ends inside operation " + of(read / 3 + 1, t);
}

// A cut before the first digit of a needed number leaves it unread: refused, naming the part.
// A cut inside the digits of an earlier number shortens it and loses the next: refused the same
// way. A cut inside the digits of the final number shortens only that amount: answered, as the
// instance with the shortened amount. From the end of the final number on: the full answer.
TEST(Adversarial, EveryCutOfAValidInstance) {
  const std::vector<std::string> instances = {
      "3 3 2\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 3 1\n2 2 -47\n trailing 77 -x",
      generate("--n=6 --t=4 --noise --seed=5 --vmin=-100 --vmax=100 --zmin=-1000 --zmax=1000"),
  };
  for (const std::string &text : instances) {
    const std::vector<Span> runs = digit_runs(text);
    auto number = [&](std::size_t i) {
      return std::stoll(text.substr(runs[i].first, runs[i].end - runs[i].first));
    };
    const std::int64_t n = number(0), m = number(1), t = number(2);
    const std::size_t needed = 3 + n + 3 * m + 3 * t;
    ASSERT_GE(runs.size(), needed) << shown(text);
    const std::string full = outcome(text);
    ASSERT_TRUE(answered(full)) << full;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      const std::string prefix = text.substr(0, cut);
      std::size_t started = 0;
      while (started < needed && runs[started].first < cut) ++started;
      std::string expected = started < needed              ? refused(ends_after(started, n, m, t))
                             : cut >= runs[needed - 1].end ? full
                                                           : model_answer(prefix);
      ASSERT_EQ(outcome(prefix), expected) << "cut at byte " << cut << " of " << shown(text);
    }
  }
}

struct Case {
  const char *name;
  std::string input;
  std::string expected;  // an answer, or refused(...)
};

void expect_all(const std::vector<Case> &cases) {
  for (const Case &c : cases) EXPECT_EQ(outcome(c.input), c.expected) << c.name;
}

// Header numbers are taken modulo 2^64 like every other number, then checked as signed values.
TEST(Adversarial, WrappedAndNegativeCounts) {
  const std::string range = " is out of range: the number of vertices must be 1 to 999999";
  const std::string few = " so few edges cannot connect the graph";
  expect_all({
      {"n of 2^64 + 1 is 1", "18446744073709551617 0 0 5", "0\n5"},
      {"n of -(2^64 - 1) is 1", "-18446744073709551615 0 1 5 1 1 2", "7\n7"},
      {"n of 2^64 is 0", "18446744073709551616 0 0", refused("n = 0" + range)},
      {"n of twenty nines", "99999999999999999999 0 0", refused("n = 7766279631452241919" + range)},
      {"n of 2^63 is the most negative", "9223372036854775808 0 0",
       refused("n = -9223372036854775808" + range)},
      {"negative n", "-1 0 0", refused("n = -1" + range)},
      {"largest n, no values given", "999999 999998 0",
       refused("the input ends before the value of vertex 1 of 999999")},
      {"m of 2^64 - 1 is -1", "1 18446744073709551615 0 5",
       refused("m = -1 is below n - 1 = 0:" + few)},
      {"most negative m", "2 -9223372036854775808 0",
       refused("m = -9223372036854775808 is below n - 1 = 1:" + few)},
      {"m of twenty nines", "1 99999999999999999999 0",
       refused("m = 7766279631452241919 is above the limit of 999999 edges")},
      {"m of 2^64 + 1 is 1", "2 18446744073709551617 0 4 6 1 2 9", "0\n6"},
      {"t of 2^64 - 1 is -1", "1 0 18446744073709551615 5",
       refused("t = -1 is negative: the number of operations must be 0 or more")},
      {"most negative t", "1 0 -9223372036854775808 5",
       refused("t = -9223372036854775808 is negative: the number of operations must be 0 or more")},
      {"t of 2^64 + 2 is 2", "1 0 18446744073709551618 5 1 1 1 1 1 1", "13\n7"},
      {"largest t, one operation given", "1 0 9223372036854775807 5 1 1 1",
       refused("the input ends inside operation 2 of 9223372036854775807")},
      {"weight of 2^64 - 1 is -1, the lightest edge",
       "3 3 1 100 0 0 1 2 5 2 3 6 "
       "1 3 18446744073709551615 2 3 1",
       "101\n101"},
  });
}

// The worked instance with one vertex number respelled, in every edge endpoint and operation slot.
TEST(Adversarial, EveryVertexSlot) {
  const std::vector<std::string> numbers = {"3", "3", "2", "1",  "2", "3", "1", "2", "5", "2", "3",
                                            "1", "1", "3", "10", "1", "3", "1", "2", "2", "-4"};
  auto with = [&](std::size_t slot, const std::string &spelling) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i)
      text += (i == slot ? spelling : numbers[i]) + " ";
    return text;
  };
  // Spellings outside 1 to 3, and the number each reads as.
  const std::vector<std::pair<std::string, std::string>> outside = {
      {"0", "0"},
      {"4", "4"},
      {"-1", "-1"},
      {"-3", "-3"},
      {"9223372036854775808", "-9223372036854775808"},
      {"18446744073709551616", "0"}};
  for (std::size_t slot = 6; slot < numbers.size(); ++slot) {
    if (slot % 3 == 2) continue;  // a weight or an amount
    const bool edge = slot < 15;
    const std::string index = std::to_string((slot - (edge ? 6 : 15)) / 3 + 1);
    for (const auto &[spelling, value] : outside) {
      const std::string message =
          (edge ? "edge " + index + " of 3" : "operation " + index + " of 2") + " names vertex " +
          value + ", outside the vertices 1 to 3";
      EXPECT_EQ(outcome(with(slot, spelling)), refused(message))
          << "slot " << slot << ": " << spelling;
    }
    // 2^64 plus the vertex number reads as the vertex number itself.
    const std::string wrapped =
        "1844674407370955161" + std::to_string(6 + std::stoi(numbers[slot]));
    EXPECT_EQ(outcome(with(slot, wrapped)), "3\n4") << "slot " << slot << ": " << wrapped;
  }
}

// Several faults in one input: the first in reading order is reported, an edge or an operation
// being read whole before its vertices are checked, and connectivity once all edges are read.
TEST(Adversarial, FirstFaultInReadingOrder) {
  expect_all({
      {"bad endpoint, then bad operation vertex", "2 1 1 0 0 0 2 1 0 1 5",
       refused("edge 1 of 1 names vertex 0, outside the vertices 1 to 2")},
      {"bad endpoint, then the input ends", "3 3 0 0 0 0 1 2 1 2 9 1 1",
       refused("edge 2 of 3 names vertex 9, outside the vertices 1 to 3")},
      {"bad endpoint in an edge cut short", "2 1 0 1 1 0 2",
       refused("the input ends inside edge 1 of 1")},
      {"bad endpoint in the last edge of a disconnected graph", "3 2 0 0 0 0 1 1 1 2 4 1",
       refused("edge 2 of 2 names vertex 4, outside the vertices 1 to 3")},
      {"disconnected, then bad operation vertex", "3 2 1 0 0 0 1 2 1 2 1 1 0 1 5",
       refused("the graph is not connected: its 2 edges leave the 3 vertices in 2 parts")},
      {"bad operation vertex in an operation cut short", "2 1 1 0 0 1 2 1 0 1",
       refused("the input ends inside operation 1 of 1")},
  });
}

// Random text must be answered or refused as bad input, never crash or hang; an answer must be
// the model's. Raw bytes mostly stop at the header; mostly small vertex numbers after a small
// header reach the later checks.
TEST(Adversarial, RandomBytes) {
  std::mt19937_64 rng(7);
  auto below = [&](std::uint64_t bound) { return static_cast<int>(rng() % bound); };
  const std::vector<std::string> odd = {
      "0", "5", "-1", "-7", "9223372036854775807", "9223372036854775808", "18446744073709551617"};
  const std::vector<std::string> separators = {" ",    " ", "\n",  "-",
                                               "\xff", "x", " - ", std::string(1, '\0')};
  int answers = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    if (round % 2 == 0) {
      for (int length = below(48); length > 0; --length) text += static_cast<char>(below(256));
    } else {
      const int n = 1 + below(4);
      text = std::to_string(n) + " " + std::to_string(n - 1 + below(4)) + " " +
             std::to_string(below(4));
      for (int count = below(40); count > 0; --count)
        text += separators[below(separators.size())] +
                (below(6) == 0 ? odd[below(odd.size())] : std::to_string(1 + below(n)));
    }
    const std::string result = outcome(text);
    if (answered(result)) {
      ++answers;
      EXPECT_EQ(result, model_answer(text)) << shown(text);
    } else {
      EXPECT_EQ(result.rfind(refused(""), 0), 0u) << shown(text) << ": " << result;
    }
  }
  EXPECT_GT(answers, 0) << "no random input got past the checks";
}

}  // namespace
