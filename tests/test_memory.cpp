// Tables sized to the instance: the built solver under an address-space limit (ulimit -v) runs
// in a little more than the block it reports, and below that refuses with "9.out" left empty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support.h"

namespace {

// What the process needs besides its tables: code, libraries, stack, the reader's buffer.
constexpr long long process_kib = 16 * 1024;

struct LimitedRun {
  int status;
  std::string answer, error;
};

// Runs the solver on `input` as "9.in" in a scratch directory with `ulimit -v kib`.
LimitedRun run_limited(const std::string &input, long long kib) {
  ScratchDirectory directory;
  directory.write("9.in", input);
  const ProcessRun run =
      run_program(SOLVER_PATH, {}, directory.path(), "", {-1, static_cast<long>(kib * 1024)});
  return {run.status, directory.read("9.out"), run.error};
}

// Address-space limits mean nothing to a sanitizer's shadow memory.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZER() GTEST_SKIP() << "no address-space limit under AddressSanitizer"
#else
#define SKIP_UNDER_SANITIZER() (void)0
#endif

TEST(Memory, TheExampleRunsInFortyMegabytes) {
  SKIP_UNDER_SANITIZER();
  const LimitedRun run = run_limited(worked_instance(), 40 * 1024);
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.answer, worked_answer);
}

// Both regimes: each starts threads of its own (spans, or the segment tree's parts), which a
// tight limit may leave the main thread to do without.
TEST(Memory, RunsJustAboveWhatTheInstanceNeedsAndRefusesBelow) {
  SKIP_UNDER_SANITIZER();
  const std::string wide =
      " --vmin=-4611686018427387904 --vmax=4611686018427387904 --zmin=-4611686018427387904 "
      "--zmax=4611686018427387904";
  for (const std::string &options : {std::string("--n=300000 --m=400000 --t=2000 --seed=5"),
                                     "--n=300000 --m=400000 --t=2000 --seed=5" + wide}) {
    const std::string instance = generate(options);
    // Below everything: the refusal names the block the tables need.
    const LimitedRun starved = run_limited(instance, 10 * 1024);
    const std::string prefix = "9.in: n = 300000 and m = 400000 need ";
    ASSERT_EQ(starved.error.compare(0, prefix.size(), prefix), 0) << starved.error;
    const long long megabytes = std::atoll(starved.error.c_str() + prefix.size());
    EXPECT_EQ(starved.error,
              prefix + std::to_string(megabytes) + " MB, which cannot be allocated\n");
    EXPECT_EQ(starved.status, 4);
    EXPECT_EQ(starved.answer, "");
    // The block alone, with nothing for the process itself, is not enough.
    const long long block_kib = megabytes * 1000000 / 1024;
    const LimitedRun short_run = run_limited(instance, block_kib);
    EXPECT_EQ(short_run.error, starved.error);
    EXPECT_EQ(short_run.answer, "");
    // A little more than the block is.
    const LimitedRun enough = run_limited(instance, block_kib + process_kib);
    EXPECT_EQ(enough.status, 0) << enough.error;
    const std::string answer = solve_in_process(instance);
    EXPECT_EQ(enough.answer, answer);
    // In between, the run either succeeds or is refused, never ended by a signal.
    for (long long margin_kib = 512; margin_kib < process_kib; margin_kib *= 2) {
      const LimitedRun tight = run_limited(instance, block_kib + margin_kib);
      if (tight.status == 0) {
        EXPECT_EQ(tight.answer, answer) << options << ", " << margin_kib;
      } else {
        EXPECT_EQ(tight.status, 4) << margin_kib << ": " << tight.error;
        EXPECT_EQ(tight.error, starved.error) << margin_kib;
      }
    }
  }
}

// Through a FIFO the reader keeps the operations it reads ahead until it can read them again;
// when that memory cannot be had, the refusal names the input, alone or in a batch.
TEST(Memory, RefusalThroughAFifoNamesTheInput) {
  SKIP_UNDER_SANITIZER();
  const std::string instance = generate("--n=1000 --t=4000000 --seed=7");
  std::signal(SIGPIPE, SIG_IGN);  // the solver leaves before the writer is done
  const struct {
    std::vector<std::string> arguments;
    const char *fifo, *answer;
  } cases[] = {
      {{}, "9.in", "9.out"},
      {{"--out-dir=answers", "big.in"}, "big.in", "answers/big.out"},
  };
  for (const auto &c : cases) {
    ScratchDirectory directory;
    ASSERT_EQ(mkfifo((directory / c.fifo).c_str(), 0600), 0);
    std::thread writer([&] {
      const int fifo = open((directory / c.fifo).c_str(), O_WRONLY);
      for (std::size_t done = 0; fifo >= 0 && done < instance.size();) {
        const ssize_t wrote = ::write(fifo, instance.data() + done, instance.size() - done);
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
      }
      if (fifo >= 0) close(fifo);
    });
    const ProcessRun run =
        run_program(SOLVER_PATH, c.arguments, directory.path(), "", {-1, 28L << 20});
    writer.join();
    EXPECT_EQ(run.status, 4) << c.fifo;
    EXPECT_EQ(run.error, std::string(c.fifo) + ": the memory it needs cannot be allocated\n");
    EXPECT_EQ(directory.read(c.answer), "") << c.fifo;
  }
}

}  // namespace
