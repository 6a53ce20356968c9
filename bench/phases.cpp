// Where the solver's time goes on one instance: reading, the edge sort and each phase, timed
// alone, the last in the regime the instance takes and in the exact one; before each timed phase
// the earlier ones re-run untimed to put the reader in place.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "graph/edge_sort.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "segment/path_operations.h"
#include "segment/segment_tree.h"
#include "tests/seam_guards.h"
#include "tree/link_cut_tree.h"

namespace {

std::string text;       // the whole instance, loaded once
const char *path = "";  // its file, which a refusal names

// Points the reader at the first byte of the instance, as the solver's own start does.
void rewind_input() { input.bind(text.data(), text.size(), path); }

void read_everything(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    rewind_input();
    state.ResumeTiming();
    std::int64_t x, numbers = 0;
    while (read(x)) ++numbers;
    benchmark::DoNotOptimize(numbers);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The sort inside the spanning-tree phase, on the edges in input order.
void edge_sort(benchmark::State &state) {
  rewind_input();
  read_header();
  std::vector<side> edges(static_cast<std::size_t>(m) + 1), spare = edges, other_spare = edges;
  for (std::size_t i = 1; i < edges.size(); ++i) {
    side &edge = edges[i];
    std::int64_t u = 0, v = 0;  // the full pass in main() has already checked every edge
    read(u);
    read(v);
    read(edge.w);
    edge.u = static_cast<std::int32_t>(u);
    edge.v = static_cast<std::int32_t>(v);
  }
  std::vector<side> copy;
  for (auto _ : state) {
    state.PauseTiming();
    copy = edges;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sort_edges(copy.data(), spare.data(), other_spare.data(), m, 1));
  }
}

// Phase `timed` alone, after the phases before it untimed.
void phase(benchmark::State &state, Phase timed) {
  const Phase before = static_cast<Phase>(static_cast<int>(timed) - 1);
  for (auto _ : state) {
    state.PauseTiming();
    rewind_input();
    run_phases(Phase::header, before);
    state.ResumeTiming();
    run_phases(timed, timed);
  }
}

// The last phase again with the exact regime forced, so that both regimes show on every
// instance; on one that can wrap, the line above already took it.
void exact_phase(benchmark::State &state) {
  const ForcedRegime exact(Regime::exact);
  phase(state, Phase::path_operations);
}

double smallest(const std::vector<double> &values) {
  return *std::min_element(values.begin(), values.end());
}
double largest(const std::vector<double> &values) {
  return *std::max_element(values.begin(), values.end());
}

// Shows the median and the spread of the repetitions, leaving out the mean, deviation and cv.
class MedianAndSpread : public benchmark::ConsoleReporter {
 public:
  // No colours: the output usually goes to a log.
  MedianAndSpread() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run> &runs) override {
    std::vector<Run> kept;
    for (const Run &run : runs)
      if (run.aggregate_name != "mean" && run.aggregate_name != "stddev" &&
          run.aggregate_name != "cv")
        kept.push_back(run);
    ConsoleReporter::ReportRuns(kept);
  }
};

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  path = argc > 1 ? argv[1] : std::getenv("BENCH_INSTANCE");
  if (path == nullptr || argc > 2) {
    std::fprintf(stderr, "usage: bench_phases [benchmark flags] INSTANCE, or BENCH_INSTANCE set\n");
    return 2;
  }
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  if (!file || text.empty()) {
    std::fprintf(stderr, "%s: cannot be read, or is empty\n", printable(path).c_str());
    return 2;
  }
  output = std::fopen("/dev/null", "w");
  // One full untimed pass, so a bad instance is refused here with its message, not mid-benchmark.
  try {
    rewind_input();
    solve_instance();
  } catch (const Refusal &refusal) {
    std::fprintf(stderr, "%s\n", refusal.what());
    return refusal.status;
  }

  const char *runs = std::getenv("BENCH_RUNS");
  const int repetitions = runs != nullptr ? std::max(1, std::atoi(runs)) : 5;
  std::vector<benchmark::internal::Benchmark *> all = {
      benchmark::RegisterBenchmark("read", read_everything),
      benchmark::RegisterBenchmark("edge_sort", edge_sort),
      benchmark::RegisterBenchmark("least_tree", phase, Phase::spanning_tree),
      benchmark::RegisterBenchmark("link_cut_tree", phase, Phase::decomposition),
      benchmark::RegisterBenchmark("segment_tree", phase, Phase::path_operations),
      benchmark::RegisterBenchmark("segment_tree_exact", exact_phase),
  };
  for (benchmark::internal::Benchmark *each : all)
    each->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", smallest)
        ->ComputeStatistics("max", largest);
  MedianAndSpread reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
