// Values and the tree are gathered only while the instance stays small enough to draw.
#include "tools/validator/drawing.h"

#include <cinttypes>

#include "io/fail.h"
#include "io/options.h"
#include "tree/link_cut_tree.h"

// Runs the ordinary validation with callbacks that copy what a drawing needs as the input passes,
// then refuses a request that cannot be drawn. The edges_judged callback copies the solver's tree
// tables, and the operation callback relies on that having happened first. Operations have to be
// caught here because Instance does not keep them.
Picture validate_and_draw(int descriptor, const char *name, const SetterBounds &bounds,
                          std::int64_t operation_number, Validation &validation) {
  Picture picture;
  Sections sections;
  sections.value = [&picture](std::int64_t vertex, std::int64_t value) {
    if (vertex <= most_pictured_vertices) picture.values.push_back(value);
  };
  sections.edges_judged = [&picture](const Instance &instance) {
    if (instance.n > most_pictured_vertices) return;
    picture.edges = instance.edges;
    // Vertices count from 1, so the tables take n + 1 entries. That leaves father non-empty
    // whenever the tree is copied, which the operation callback uses as its test.
    const std::size_t entries = static_cast<std::size_t>(instance.n) + 1;
    picture.father.assign(father, father + entries);
    picture.depth.assign(deep, deep + entries);
    picture.top.assign(top, top + entries);
  };
  sections.operation = [&picture, operation_number](std::int64_t index, const Operation &op) {
    if (picture.father.empty()) return;  // too large to draw
    // When operation 3 is asked for, 1 and 2 are kept as earlier ones and 3 is marked.
    if (index < operation_number) picture.earlier.push_back(op);
    if (index == operation_number) picture.operation = op;
  };
  validation = validate_input(descriptor, name, bounds, sections);
  const Instance &instance = validation.instance;
  if (instance.n > most_pictured_vertices)
    fail_input("n = %" PRId64 " is above %" PRId64 ", the most vertices --dot draws", instance.n,
               most_pictured_vertices);
  if (operation_number > instance.t)
    fail_usage("--op=" + std::to_string(operation_number) +
               " names no operation: the instance has " + std::to_string(instance.t));
  picture.operation_number = operation_number;
  picture.exchange = validation.fragility.exchange;
  return picture;
}
