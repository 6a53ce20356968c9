// The search for a smaller failing case: drop runs of operations (halves, quarters, ... single
// ones, as delta debugging does), edges outside the tree, whole subtrees (of about half the
// tree, a quarter, ...), leaves of the tree with their edges,
// then bring numbers toward zero; over again until nothing more goes or the time is up. Each
// step tried costs one Judge::trial.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>

#include "tools/shrink/case.h"
#include "tools/shrink/judge.h"

class Search {
 public:
  // `original` fails with `first`; with `same_verdict` a smaller case must fail the same way.
  Search(Judge &judge, const Case &original, const Trial &first, bool same_verdict,
         std::chrono::steady_clock::time_point deadline);

  // Shrinks until no step helps or the deadline passes; progress goes to `progress`.
  void run(std::FILE *progress);

  const Case &smallest() const { return current; }
  const Trial &smallest_trial() const { return current_trial; }
  long steps_tried() const { return tried; }
  bool out_of_time() const;

 private:
  bool attempt(const std::optional<Case> &candidate);
  // Tries dropping items [first, last) of the current case, runs of `count()` of them from the
  // whole down to single ones.
  bool drop_runs(const std::function<std::size_t()> &count,
                 const std::function<std::optional<Case>(std::size_t, std::size_t)> &without);
  bool drop_operations();
  bool drop_edges_outside_tree();
  bool drop_subtrees();
  bool drop_leaves();
  bool lower_numbers();
  bool lower_each(const std::function<std::int64_t *(Case &, std::size_t)> &number,
                  std::size_t count);

  Judge &judge;
  const Case &original;
  Case current;
  Trial current_trial;
  std::vector<std::string> allowed_warnings;
  bool same_verdict;
  std::chrono::steady_clock::time_point deadline;
  long tried = 0;
  long changes = 0;  // cases kept
  std::FILE *progress = nullptr;
};
