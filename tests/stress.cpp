// Randomized sweep: generated instances of every family, shape and size, checked against the
// model (and the brute force where nothing wraps, in both regimes) until the time or instance
// budget is spent.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <random>
#include <string>

#include "io/fail.h"
#include "io/options.h"
#include "tests/families.h"
#include "tests/reference.h"
#include "tests/regimes.h"
#include "tests/support.h"

namespace {

// Draws instances at random, solves each in this process and compares the answer text byte for
// byte with the reference solvers. run reads a Budget from the command line and seeds one random
// generator from it; that one picks the family, feeds draw and supplies the seed each instance is
// made with, so a sweep seed replays the same sequence. A mismatch goes to report, which prints
// the replay command and ends the process. A refusal by the solver is turned into text and
// compared like an answer.
const Tool stress_tool = {
    {"[OPTION]..."},
    "Solves generated instances of every family, shape and size in this process and checks\n"
    "each answer against the model (and the brute force where nothing wraps). Stops at the\n"
    "first mismatch and prints the generator command that replays it.\n"
    "\n"
    "  --seconds=S      run for S seconds, a decimal number (default 60)\n"
    "  --instances=N    check N instances instead, whatever the time (0: use --seconds)\n"
    "  --seed=S         unsigned 64-bit seed of the sweep (default: a random one, printed)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status: 0 every answer matched; 1 a mismatch; 2 the generator failed; 3 the\n"
    "command line cannot be followed.\n",
    {{"seconds", 0, "S"}, {"instances", 0, "N"}, {"seed", 0, "S"}},
    false,
};

struct Budget {
  double seconds = 60;
  long long instances = 0;  // 0: as many as the time allows
  // The default is drawn whenever a Budget is made, even if --seed then replaces it.
  std::uint64_t seed = std::random_device{}();
};

// Digits with at most one decimal point: strtod alone would also take "inf", "nan", hex and
// leading spaces.
double seconds_value(const GivenOption &option) {
  const std::string &text = option.value;
  // Passes "7", ".5" and "5."; turns down "", "." and "1.2.3", and also "-1" and "1e3", since
  // neither a sign nor an exponent is in the set.
  const bool decimal = std::count(text.begin(), text.end(), '.') <= 1 &&
                       text.find_first_not_of("0123456789.") == std::string::npos &&
                       text.find_first_of("0123456789") != std::string::npos;
  if (!decimal)
    fail_usage("option --seconds needs a decimal number of seconds, not '" + text + "'");
  return std::strtod(text.c_str(), nullptr);
}

// An option not given keeps the default from Budget, and --instances=0 amounts to leaving it out.
Budget read_budget(int argc, char **argv) {
  const CommandLine line = read_command_line(stress_tool, argc, argv);
  Budget budget;
  if (const GivenOption *seconds = line.last("seconds")) budget.seconds = seconds_value(*seconds);
  if (const GivenOption *instances = line.last("instances"))
    budget.instances = integer_value(*instances, 0, INT64_MAX);
  if (const GivenOption *seed = line.last("seed")) budget.seed = unsigned_value(*seed);
  return budget;
}

// A plain substring search, so "--wmin" is found in "--wmin=-5" whatever the value.
bool has(const std::string &options, const char *option) {
  return options.find(option) != std::string::npos;
}

// Generator options for one instance: a family's value ranges, then shape, size, edge count,
// weight layout and separators drawn at random. Sizes are mostly small, where a fault shows on
// a short replay; the few large trees have random shape, so the recursive model stays shallow.
std::string draw(std::mt19937_64 &rng, const Family &family) {
  // Each call uses up one number of the sweep, so adding, dropping or moving a draw changes the
  // later instances of a given seed. bound must not be 0.
  auto below = [&](std::uint64_t bound) { return static_cast<long long>(rng() % bound); };
  long long size_class = below(100);
  // Classes 0 to 69 give n from 1 to 60, 70 to 94 give 1 to 2000, and 95 to 99 give 2001 to
  // 100000.
  long long n = size_class < 70   ? 1 + below(60)
                : size_class < 95 ? 1 + below(2000)
                                  : 2001 + below(98000);
  std::string options = family.options;
  options += std::string(" --shape=") + (n > 2000 ? "random" : shapes[below(std::size(shapes))]);
  options += " --n=" + std::to_string(n);
  // One time in three m is chosen too, from n - 1, the least that can connect n vertices, to 3n -
  // 1: for n = 5 that is 4 to 14. The cap would matter only for n above 333333.
  if (below(3) == 0)
    options += " --m=" + std::to_string(std::min(999999LL, n - 1 + below(2 * n + 1)));
  // One draw decides both options, so draw never adds --exact-shape and --mix together, and half
  // the time it adds neither.
  long long layout = below(4);
  if (layout == 0) options += " --exact-shape";
  if (layout == 1) options += " --mix=" + std::to_string(below(101));
  if (!has(options, "--wmin") && below(4) == 0)
    options += " --wmin=-9223372036854775808 --wmax=9223372036854775807";
  if (!has(options, "--ties") && below(4) == 0) options += " --ties";
  if (!has(options, "--noise") && below(4) == 0) options += " --noise";
  options += " --seed=" + std::to_string(rng());
  return options;
}

std::string one_line(std::string answer) {
  std::replace(answer.begin(), answer.end(), '\n', ' ');
  return answer;
}

[[noreturn]] void report(const Family &family, const std::string &options, const char *against,
                         const std::string &expected, const std::string &got) {
  std::printf(
      "stress: the solver differs from the %s (%s)\n  replay: %s %s > 9.in\n"
      "  expected: %s\n  got:      %s\n",
      against, family.name, GENERATOR_PATH, options.c_str(), one_line(expected).c_str(),
      one_line(got).c_str());
  std::exit(1);
}

int run(int argc, char **argv) {
  const Budget budget = read_budget(argc, argv);
  std::printf("stress: sweep seed %llu\n", static_cast<unsigned long long>(budget.seed));
  // Flushed before the first instance, so the seed is known even if the solver crashes this
  // process.
  std::fflush(stdout);
  std::mt19937_64 rng(budget.seed);
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  long long checked = 0, exact = 0;
  // Tested between instances: one begun before the time is up is still finished, and with
  // --seconds=0 none is started.
  while (budget.instances != 0 ? checked < budget.instances : elapsed() < budget.seconds) {
    const Family &family = families[rng() % families.size()];
    const std::string options = draw(rng, family);
    std::string instance, got;
    try {
      instance = generate(options);
    } catch (const std::exception &failure) {
      std::printf("stress: %s\n", failure.what());
      return 2;
    }
    try {
      got = solve_in_process(instance);
    } catch (const Refusal &refusal) {
      // The model's answer is two numbers, so a refusal shows up as a mismatch.
      got = std::string("refused: ") + refusal.what();
    }
    const std::string model = model_answer(instance);
    if (got != model) report(family, options, "model", model, got);
    if (!family.wraps) {
      const std::string brute = brute_force_answer(instance);
      if (got != brute) report(family, options, "brute force", brute, got);
      // The solver took the fast regime here; the exact one must give the same bytes.
      std::string exact_regime;
      try {
        exact_regime = solve_in_regime(instance, Regime::exact);
      } catch (const Refusal &refusal) {
        exact_regime = std::string("refused: ") + refusal.what();
      }
      // got already equalled the model's answer, so this also compares the two regimes with each
      // other.
      if (exact_regime != model)
        report(family, options, "model (exact regime)", model, exact_regime);
      ++exact;
    }
    ++checked;
  }
  std::printf("stress: %lld instances checked in %.1f s, %lld also against the brute force\n",
              checked, elapsed(), exact);
  return 0;
}

}  // namespace

int main(int argc, char **argv) { return run_tool(run, argc, argv); }
