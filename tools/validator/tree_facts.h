// The facts of the very tree the solver builds: the solver's own reading, Kruskal and heavy-path
// decomposition run on the bytes the strict pass has judged, on a thread of their own.
// O(m log m); the text of the input is never held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>

struct TreeFacts {
  std::int64_t height = 0;  // the largest depth below vertex 1
  std::int64_t heavy_chains = 0;
  std::int64_t segments = 0;  // chain segments, summed over the operations
  std::int64_t most_segments = 0;
  std::int64_t path_vertices = 0;  // summed over the operations
  std::int64_t longest_path = 0;
};

// The solver's phases on a thread of their own, reading what give() hands them through a pipe,
// so that they build the tree while the strict pass reads on. Where no thread or pipe can be
// had, the bytes are held instead and the phases run in finish(). Only the solver's own tables
// are written.
class SolverTree {
 public:
  // `input_name` names the input in the phases' refusals; it must outlive this object.
  explicit SolverTree(const char *input_name);
  // Ends the bytes and waits for the phases, whatever they found.
  ~SolverTree();
  SolverTree(const SolverTree &) = delete;
  SolverTree &operator=(const SolverTree &) = delete;

  // The next bytes of the header, the values and the edges, already judged.
  void give(const char *data, std::size_t size);
  // Ends the bytes and returns once the tree is built; a refusal of the phases (memory that
  // cannot be had) escapes.
  void finish();

 private:
  void end_bytes();

  const char *name;
  int writing = -1;  // the pipe's end that give() writes; -1 when the bytes are held
  std::thread builder;
  std::exception_ptr failure;
  std::string held;
};
