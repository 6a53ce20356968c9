// The search for a smaller failing case. The cheap steps first (weights to their ranks, all
// values and all amounts to their least), so that a search cut short is already simpler; then,
// while the case is larger than a few vertices, tiny random cases that fail the same way; then
// over again until nothing more goes or the time is up (and once more with tiny cases, when
// nothing goes): drop runs of operations (halves, quarters, ... single
// ones, as delta debugging does), keep only the vertices on the operations' paths and above
// them, drop edges outside the tree, whole subtrees (of about half the tree, a quarter, ...),
// contract tree edges, drop leaves, and bring each number toward the least that keeps the
// failure. Each step tried costs one Judge::trial.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include "tools/shrink/bounds.h"
#include "tools/shrink/case.h"
#include "tools/shrink/judge.h"

struct SearchSettings {
  bool same_verdict = false;  // a smaller case must fail the same way (it always does for the
                              // tiny ones)
  CaseBounds bounds;          // where its numbers may go
  std::uint64_t seed = 1;     // of the tiny cases
  // Told each case kept, the smallest failing one so far; a stop writes the last one told.
  std::function<void(const Case &)> kept;
  std::chrono::steady_clock::time_point deadline;
};

class Search {
 public:
  // `original` fails with `first`.
  Search(Judge &judge, const Case &original, const Trial &first, const SearchSettings &settings);

  // Shrinks until no step helps or the deadline passes; progress goes to `progress`.
  void run(std::FILE *progress);

  const Case &smallest() const { return current; }
  const Trial &smallest_trial() const { return current_trial; }
  long steps_tried() const { return tried; }
  bool out_of_time() const;
  // Every run of the solution ended in RE or TLE, on the least case (one vertex, no operation)
  // as well: more likely the way it reads and writes than a fault to shrink.
  bool fails_on_everything() const { return only_crashes && least_tried; }

 private:
  // Keeps `candidate` when it fails (as the case kept fails, with `same_verdict`).
  bool attempt(const std::optional<Case> &candidate, bool same_verdict = false);
  // Tries dropping items [first, last) of the current case, runs of `count()` of them from the
  // whole down to single ones.
  bool drop_runs(const std::function<std::size_t()> &count,
                 const std::function<std::optional<Case>(std::size_t, std::size_t)> &without);
  bool cheap_steps();
  bool search_tiny();
  bool drop_operations();
  bool keep_paths();
  bool drop_edges_outside_tree();
  bool drop_subtrees();
  bool contract_edges();
  bool drop_leaves();
  bool rank_weights();
  bool lower_numbers();
  bool lower_each(const std::function<std::int64_t *(Case &, std::size_t)> &number,
                  std::size_t count, const Span &span);
  bool all_to_least(const std::function<std::int64_t *(Case &, std::size_t)> &number,
                    std::size_t count, const Span &span);

  Judge &judge;
  const Case &original;
  Case current;
  Trial current_trial;
  std::vector<std::string> allowed_warnings;
  SearchSettings settings;
  long tried = 0;
  long changes = 0;  // cases kept
  int tiny_rounds = 0;
  bool only_crashes = true, least_tried = false;
  std::FILE *progress = nullptr;
};
