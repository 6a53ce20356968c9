// The layout section by section; every range check names the limit and where it comes from.
#include "tools/validator/strict_form.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "instance/limits.h"
#include "io/fail.h"
#include "tools/validator/disjoint_sets.h"
#include "tools/validator/edge_pairs.h"
#include "tools/validator/strict_reader.h"

namespace {

// `option` names the setter's option that set the limit, or is nullptr for the solver's own.
std::string limit_text(const char *relation, std::int64_t limit, const char *option) {
  std::string text = std::string("is ") + relation + " " + std::to_string(limit);
  if (option != nullptr) text += std::string(" given by --") + option;
  return text;
}

void at_least(const StrictReader &reader, const Item &item, std::int64_t value,
              std::int64_t minimum, const char *option) {
  if (value < minimum) reader.refuse_number(item, limit_text("below the minimum", minimum, option));
}

void at_most(const StrictReader &reader, const Item &item, std::int64_t value, std::int64_t maximum,
             const char *option) {
  if (value > maximum) reader.refuse_number(item, limit_text("above the maximum", maximum, option));
}

void in_range(const StrictReader &reader, const Item &item, std::int64_t value,
              const ValueRange &range, const char *low_option, const char *high_option) {
  if (range.low) at_least(reader, item, value, *range.low, low_option);
  if (range.high) at_most(reader, item, value, *range.high, high_option);
}

std::int64_t header_number(StrictReader &reader, const char *name, char separator,
                           std::int64_t minimum, std::int64_t maximum,
                           const std::optional<std::int64_t> &setter_maximum, const char *option) {
  const Item item{"header", 0, 0, name};
  const std::int64_t value = reader.number(item, separator);
  at_least(reader, item, value, minimum, nullptr);
  at_most(reader, item, value, maximum, nullptr);
  if (setter_maximum) at_most(reader, item, value, *setter_maximum, option);
  return value;
}

std::int32_t vertex(StrictReader &reader, const Item &item, char separator, std::int64_t n) {
  const std::int64_t number = reader.number(item, separator);
  if (number < 1 || number > n)
    reader.refuse_number(item, "is outside the vertices 1 to " + std::to_string(n));
  return static_cast<std::int32_t>(number);
}

void check_parallel_edges(const Instance &instance) {
  const EdgePairs pairs = count_edge_pairs(instance.n, instance.edges);
  if (pairs.first_parallel < 0) return;
  const Edge &e = instance.edges[pairs.first_parallel];
  char message[160];
  std::snprintf(message, sizeof message,
                "edge %" PRId64 " of %" PRId64 " joins vertices %d and %d, as edge %" PRId64
                " does: --no-parallel-edges forbids parallel edges",
                pairs.first_parallel + 1, instance.m, e.u, e.v, pairs.twin + 1);
  fail_at(edge_line(pairs.first_parallel), 1, message);
}

void check_connected(const Instance &instance) {
  DisjointSets sets(instance.n);
  std::int64_t parts = instance.n;
  for (const Edge &e : instance.edges) parts -= sets.join(e.u, e.v);
  if (parts == 1) return;
  std::int32_t apart = 2;
  while (sets.find(apart) == sets.find(1)) ++apart;
  fail_input("the graph is not connected: its %" PRId64 " edges leave the %" PRId64
             " vertices in %" PRId64 " parts; vertex %d is not joined to vertex 1",
             instance.m, instance.n, parts, apart);
}

}  // namespace

Instance read_strict(const std::string &text, const SetterBounds &bounds) {
  StrictReader reader(text);
  Instance instance;
  instance.n = header_number(reader, "n", ' ', 1, max_vertices, bounds.max_n, "max-n");
  instance.m = header_number(reader, "m", ' ', 0, max_edges, bounds.max_m, "max-m");
  if (instance.m < instance.n - 1)
    reader.refuse_number({"header", 0, 0, "m"},
                         "is below n - 1 = " + std::to_string(instance.n - 1) +
                             ": so few edges cannot connect the graph");
  instance.t = header_number(reader, "t", '\n', 0, INT64_MAX, bounds.max_t, "max-t");
  const std::int64_t n = instance.n, m = instance.m, t = instance.t;

  instance.values.resize(static_cast<std::size_t>(n));
  for (std::int64_t i = 1; i <= n; ++i) {
    const Item item{"vertex", i, n, "value"};
    const std::int64_t value = reader.number(item, i < n ? ' ' : '\n');
    in_range(reader, item, value, bounds.values, "vmin", "vmax");
    instance.values[i - 1] = value;
  }

  instance.edges.resize(static_cast<std::size_t>(m));
  std::int64_t joined = 0;  // edges whose endpoints have been read
  try {
    for (std::int64_t i = 1; i <= m; ++i) {
      Edge &e = instance.edges[i - 1];
      e.u = vertex(reader, {"edge", i, m, "first endpoint"}, ' ', n);
      const Item second{"edge", i, m, "second endpoint"};
      e.v = vertex(reader, second, ' ', n);
      ++joined;
      if (!bounds.self_loops && e.u == e.v)
        reader.refuse_number(second, "makes a self-loop: --no-self-loops forbids them");
      const Item weight{"edge", i, m, "weight"};
      e.w = reader.number(weight, '\n');
      in_range(reader, weight, e.w, bounds.weights, "wmin", "wmax");
    }
  } catch (const Refusal &) {
    // A parallel edge that comes before the rule just broken is the first rule broken.
    if (!bounds.parallel_edges) {
      instance.edges.resize(static_cast<std::size_t>(joined));
      check_parallel_edges(instance);
    }
    throw;
  }
  if (!bounds.parallel_edges) check_parallel_edges(instance);
  check_connected(instance);

  // Each operation takes at least 6 bytes, so a huge t in a short file reserves no more.
  instance.operations.reserve(
      std::min<std::size_t>(static_cast<std::size_t>(t), reader.bytes_left() / 6 + 1));
  for (std::int64_t i = 1; i <= t; ++i) {
    Operation op;
    op.x = vertex(reader, {"operation", i, t, "vertex x"}, ' ', n);
    op.y = vertex(reader, {"operation", i, t, "vertex y"}, ' ', n);
    const Item amount{"operation", i, t, "amount"};
    op.z = reader.number(amount, '\n');
    in_range(reader, amount, op.z, bounds.amounts, "zmin", "zmax");
    instance.operations.push_back(op);
  }
  reader.finish();
  return instance;
}
