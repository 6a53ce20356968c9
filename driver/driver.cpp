// Reads the header and vertex values, then runs the phases in order; linear in n.
#include "driver/driver.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>

#include "graph/least_tree.h"
#include "instance/arena.h"
#include "io/fail.h"
#include "io/number_io.h"
#include "segment/batches.h"
#include "segment/path_operations.h"
#include "segment/segment_tree.h"
#include "threads/plan.h"
#include "threads/start.h"
#include "tree/link_cut_tree.h"

namespace {

// A stretch of the block, in bytes from its start.
struct Stretch {
  std::size_t begin, end;
};
// What the first phases write, in the order they first write it: the vertex values, the
// spanning tree's edge list, sorting space and union-find table, then its adjacency store and
// the decomposition's tables. Every byte of them is written before the operations start.
using FirstWrites = std::array<Stretch, 3>;

// Tables of phases that never overlap share bytes: the spanning tree's edge list and union-find
// table give way to the decomposition's scratch tables, and both to the path operations' tables.
FirstWrites lay_out(Arena &arena) {
  arena.take(init, n + 1);
  const std::size_t values = arena.mark();
  claim_decomposition(arena);
  const std::size_t phases = arena.mark();
  claim_adjacency(arena);
  const std::size_t after_lists = arena.mark();
  least_tree.claim(arena);
  const std::size_t spanning_tree_end = arena.mark();
  arena.rewind(after_lists);
  link_cut_tree.claim(arena);
  arena.rewind(phases);
  claim_path_operations(arena);
  return {{{0, values}, {after_lists, spanning_tree_end}, {values, after_lists}}};
}

void *block = nullptr;
std::size_t block_size = 0;

// A fresh page costs the kernel a fault and a zeroing when it is first written, a few percent of
// a solve, and more on a virtual machine whose host backs the page only then. Where a second
// thread may run, it takes the faults of the first phases' pages, in the order they write them,
// while the main thread reads the input; the contents stay as they are, zero or already written.
class PageWarmer {
 public:
  // Where no thread can be had, the main thread takes the faults itself, as it would anyway.
  void start(unsigned char *block_start, const FirstWrites &stretches) {
#ifdef MADV_POPULATE_WRITE
    if (!second_thread_planned()) return;
    work = {block_start, stretches};
    started = start_thread(thread, warm, &work);
#else
    (void)block_start;
    (void)stretches;
#endif
  }
  // Waits for the faults to be taken; before the memory is given back.
  void finish() {
    if (started) pthread_join(thread, nullptr);
    started = false;
  }
  ~PageWarmer() { finish(); }

 private:
  struct Work {
    unsigned char *block_start;
    FirstWrites stretches;
  };
  // A page at a time (2 MiB where huge pages serve): a call holds the process's memory map, and
  // a thread that starts meanwhile, which maps its stack, waited for all of it (up to 100 ms).
  static void *warm(void *work) {
#ifdef MADV_POPULATE_WRITE
    const Work &mine = *static_cast<const Work *>(work);
    constexpr std::size_t piece = 2 << 20;
    for (const Stretch &stretch : mine.stretches)
      for (std::size_t at = stretch.begin; at < stretch.end; at += piece)
        madvise(mine.block_start + at, std::min(piece, stretch.end - at), MADV_POPULATE_WRITE);
#endif
    return work;
  }

  Work work{};
  pthread_t thread{};
  bool started = false;
};
PageWarmer page_warmer;

}  // namespace

void allocate_tables() {
  Arena measure;
  const FirstWrites first_writes = lay_out(measure);
  page_warmer.finish();
  if (block != nullptr) munmap(block, block_size);
  block_size = measure.size();
  // An anonymous mapping is zero and costs memory only where it is written.
  block = mmap(nullptr, block_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) {
    block = nullptr;
    fail_memory("n = %lld and m = %lld need %lld MB, which cannot be allocated",
                static_cast<long long>(n), static_cast<long long>(m),
                static_cast<long long>((block_size + 999999) / 1000000));
  }
  // The tables are far larger than what the TLB maps in 4 KiB pages; 2 MiB pages spare most
  // of the page walks that random node accesses would cost. Elsewhere the pages stay small.
#ifdef MADV_HUGEPAGE
  madvise(block, block_size, MADV_HUGEPAGE);
#endif
  Arena arena(static_cast<unsigned char *>(block));
  lay_out(arena);
  page_warmer.start(static_cast<unsigned char *>(block), first_writes);
}

void read_header() {
  static const char *const names[] = {"n", "m", "t"};
  std::int64_t *const header[] = {&n, &m, &t};
  for (int i = 0; i < 3; ++i)
    if (!read(*header[i])) fail_input("the input ends before the header number %s", names[i]);
  if (n < 1 || n > max_vertices)
    fail_input("n = %lld is out of range: the number of vertices must be 1 to %lld",
               static_cast<long long>(n), static_cast<long long>(max_vertices));
  if (m < n - 1)
    fail_input("m = %lld is below n - 1 = %lld: so few edges cannot connect the graph",
               static_cast<long long>(m), static_cast<long long>(n - 1));
  if (m > max_edges)
    fail_input("m = %lld is above the limit of %lld edges", static_cast<long long>(m),
               static_cast<long long>(max_edges));
  if (t < 0)
    fail_input("t = %lld is negative: the number of operations must be 0 or more",
               static_cast<long long>(t));
  start_watching(t);
  allocate_tables();
  for (std::int64_t i = 1; i <= n; ++i)
    if (!read(init[i]))
      fail_input("the input ends before the value of vertex %lld of %lld",
                 static_cast<long long>(i), static_cast<long long>(n));
}

void run_phases(Phase first, Phase last) {
  using Step = void (*)();
  static const Step steps[] = {
      read_header,
      [] { least_tree.solve(); },
      [] { link_cut_tree.solve(); },
      [] { segment_tree.solve(); },
  };
  for (int phase = static_cast<int>(first); phase <= static_cast<int>(last); ++phase)
    steps[phase]();
}

void solve_instance() { run_phases(Phase::header, Phase::path_operations); }

void limit_threads(int count) { thread_limit = count; }
