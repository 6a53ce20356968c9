// Reading and writing a case, and its tree from the solver's phases; linear but for the tree.
#include "tools/shrink/case.h"

#include "driver/driver.h"
#include "graph/least_tree.h"
#include "instance/instance.h"
#include "io/number_io.h"
#include "tree/link_cut_tree.h"

namespace {

// Converts between an instance's text and a Case, and runs the solver's tree phases on a case to
// get its parents. Both readers bind the solver's shared `input` anew, and tree_parents() also
// works through the solver's shared state, so their calls must not overlap.
std::int64_t next_number() {
  std::int64_t value = 0;
  read(value);
  return value;
}

}  // namespace

Case read_case(const std::string &text, const char *name) {
  input.bind(text.data(), text.size(), name);
  // Declarators are evaluated left to right, so the three counts are read in the order the header
  // line holds them.
  const std::int64_t vertices = next_number(), edges = next_number(), operations = next_number();
  Case instance;
  for (std::int64_t i = 0; i < vertices; ++i) instance.values.push_back(next_number());
  for (std::int64_t i = 0; i < edges; ++i) {
    // Both ends are read before the weight, as the line has them.
    const std::int64_t u = next_number(), v = next_number();
    instance.edges.push_back({u, v, next_number()});
  }
  for (std::int64_t i = 0; i < operations; ++i) {
    const std::int64_t x = next_number(), y = next_number();
    instance.operations.push_back({x, y, next_number()});
  }
  return instance;
}

std::string case_text(const Case &instance) {
  std::string text = std::to_string(instance.n()) + " " + std::to_string(instance.edges.size()) +
                     " " + std::to_string(instance.operations.size()) + "\n";
  for (std::size_t i = 0; i < instance.values.size(); ++i)
    text += (i == 0 ? "" : " ") + std::to_string(instance.values[i]);
  text += "\n";
  for (const Case::Edge &edge : instance.edges)
    text +=
        std::to_string(edge.u) + " " + std::to_string(edge.v) + " " + std::to_string(edge.w) + "\n";
  for (const Case::Operation &operation : instance.operations)
    text += std::to_string(operation.x) + " " + std::to_string(operation.y) + " " +
            std::to_string(operation.z) + "\n";
  return text;
}

std::vector<std::int64_t> tree_parents(const Case &instance) {
  Case tree_only = instance;
  // The text then states 0 operations, and the solver gets the values and edges alone.
  tree_only.operations.clear();
  // A named local, since `input` is given its buffer by pointer and the phases below run on it.
  const std::string text = case_text(tree_only);
  input.bind(text.data(), text.size(), "the case");
  read_header();
  least_tree.solve();
  link_cut_tree.solve();
  // Copied out, so a later call cannot change the result; n + 1 entries let a vertex's number
  // serve as its index.
  return std::vector<std::int64_t>(father, father + instance.n() + 1);
}
