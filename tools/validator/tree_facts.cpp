// Where the validator drives the solver's own phases; the climbs read the tables they leave.
#include "tools/validator/tree_facts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "driver/driver.h"
#include "io/number_io.h"
#include "segment/chain_climb.h"
#include "tree/link_cut_tree.h"

namespace {

void build_solver_tree() {
  run_phases(Phase::header, Phase::decomposition);
  // The climb carries the segment-tree node of each position along; only positions count here,
  // so the position table stands in for the leaves.
  load_chain_steps(pos, 1);
}

// Reads what is left in the pipe, so that a writer never waits on phases that have stopped.
void drain(int descriptor) {
  char rest[4096];
  for (;;) {
    const ssize_t got = ::read(descriptor, rest, sizeof rest);
    if (got == 0 || (got < 0 && errno != EINTR)) return;
  }
}

}  // namespace

// The reader is bound here, on the caller's thread, before any phase runs: the strict pass's
// refusals take the input's name from it.
SolverTree::SolverTree(const char *input_name) : name(input_name) {
  input.bind(held.data(), 0, name);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  input.bind(ends[0], name);
  try {
    builder = std::thread([this, from = ends[0]] {
      try {
        build_solver_tree();
      } catch (...) {
        failure = std::current_exception();
      }
      drain(from);
      close(from);
    });
  } catch (const std::system_error &) {
    close(ends[0]);
    close(ends[1]);
    input.bind(held.data(), 0, name);
    return;
  }
  writing = ends[1];
}

SolverTree::~SolverTree() {
  end_bytes();
  if (builder.joinable()) builder.join();
}

void SolverTree::give(const char *data, std::size_t size) {
  if (writing < 0) {
    held.append(data, size);
    return;
  }
  while (size > 0) {
    const ssize_t put = ::write(writing, data, size);
    if (put < 0 && errno == EINTR) continue;
    // The phases read the pipe to its end before they close it, so no write meets a closed
    // pipe; one that fails all the same leaves them short of bytes, and their refusal is what
    // finish() reports.
    if (put < 0) return;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

void SolverTree::end_bytes() {
  if (writing >= 0) close(writing);
  writing = -1;
}

void SolverTree::finish() {
  if (builder.joinable()) {
    end_bytes();
    builder.join();
    if (failure) std::rethrow_exception(failure);
    return;
  }
  input.bind(held.data(), held.size(), name);
  build_solver_tree();
}
