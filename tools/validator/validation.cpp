// The order of the pieces: the solver's phases read the judged header and edges through a tap
// on the input, and the climb waits for their tree only once the operations begin.
#include "tools/validator/validation.h"

#include <algorithm>
#include <new>
#include <thread>

#include "io/fail.h"
#include "tools/common/input_bytes.h"
#include "tools/validator/path_climber.h"
#include "tools/validator/tree_facts.h"
#include "tools/validator/uniqueness.h"

namespace {

// The climbs keep up with the strict pass on a few threads; one processor climbs on its own.
int climbing_threads() {
  const unsigned processors = std::thread::hardware_concurrency();
  return static_cast<int>(std::min(4u, processors > 1 ? processors - 1 : 0));
}

}  // namespace

Validation validate_input(int descriptor, const char *name, const SetterBounds &bounds,
                          const Sections &also) {
  InputBytes bytes(descriptor, name);
  SolverTree tree(name);
  bytes.tap([&tree](const char *data, std::size_t size) { tree.give(data, size); });
  PathClimber climber(climbing_threads());
  std::optional<Exchange> exchange;
  Sections sections;
  sections.value = also.value;
  sections.edges_judged = [&](const Instance &instance) {
    bytes.untap();
    // Judged while the solver's phases finish their tree.
    exchange = exchangeable_edges(instance.n, instance.edges);
    tree.finish();
    if (also.edges_judged) also.edges_judged(instance);
  };
  sections.operation = [&](std::int64_t index, const Operation &op) {
    climber.add(op.x, op.y);
    if (also.operation) also.operation(index, op);
  };
  Validation validation;
  try {
    validation.instance = read_strict(bytes, bounds, sections);
    validation.fragility = assess_fragility(validation.instance, exchange);
    validation.summary = summarize(validation.instance, bounds);
    validation.summary.tree = climber.facts(validation.instance.n);
  } catch (const std::bad_alloc &) {
    fail_memory("the validation needs more memory than can be allocated");
  }
  return validation;
}
