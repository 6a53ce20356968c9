// The layout section by section; every range check names the limit and where it comes from.
#include "tools/validator/strict_form.h"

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
  // The text finishes a sentence begun by refuse_number: "n = 120 is above the maximum 100 given
  // by --max-n". Without an option it ends at the limit.
  std::string text = std::string("is ") + relation + " " + std::to_string(limit);
  if (option != nullptr) text += std::string(" given by --") + option;
  return text;
}

// The limit itself is allowed. The refusal quotes the number last read, so the check must run
// before the reader takes another one. refuse_number does not return, so coming back from here
// means the value passed.
void at_least(const StrictReader &reader, const Item &item, std::int64_t value,
              std::int64_t minimum, const char *option) {
  if (value < minimum) reader.refuse_number(item, limit_text("below the minimum", minimum, option));
}

void at_most(const StrictReader &reader, const Item &item, std::int64_t value, std::int64_t maximum,
             const char *option) {
  if (value > maximum) reader.refuse_number(item, limit_text("above the maximum", maximum, option));
}

// A number of `item` within `range`, then its separator.
std::int64_t ranged(StrictReader &reader, const Item &item, char separator, const ValueRange &range,
                    const RangeOptions &options) {
  const std::int64_t value = reader.number(item);
  // Both ends are judged before the separator is taken, so an out-of-range number is reported even
  // when a bad character follows it. An end the setter left open is not checked.
  if (range.low) at_least(reader, item, value, *range.low, options.low);
  if (range.high) at_most(reader, item, value, *range.high, options.high);
  reader.separator(item, separator);
  return value;
}

// The solver's limits come first, so a number beyond both maxima is reported against the solver's,
// with no option named. The separator is left to the caller, which still has to hold m against n
// before moving on.
std::int64_t header_number(StrictReader &reader, const char *name, std::int64_t minimum,
                           std::int64_t maximum, const std::optional<std::int64_t> &setter_maximum,
                           const char *option) {
  const Item item{"header", 0, 0, name};
  const std::int64_t value = reader.number(item);
  at_least(reader, item, value, minimum, nullptr);
  at_most(reader, item, value, maximum, nullptr);
  if (setter_maximum) at_most(reader, item, value, *setter_maximum, option);
  return value;
}

// A vertex number, refused unless it lies in 1 to `vertices`; its separator is the caller's.
std::int32_t vertex(StrictReader &reader, const Item &item, std::int64_t vertices) {
  // The comparison is made in 64 bits before the cast, so a huge number is refused instead of
  // narrowing into some valid vertex.
  const std::int64_t number = reader.number(item);
  if (number < 1 || number > vertices)
    reader.refuse_number(item, "is outside the vertices 1 to " + std::to_string(vertices));
  return static_cast<std::int32_t>(number);
}

// A negative first_parallel means that no pair repeats. Both indices count from 0, and the message
// counts from 1.
void check_parallel_edges(const Instance &instance, const EdgePairs &pairs) {
  if (pairs.first_parallel < 0) return;
  const Edge &e = instance.edges[pairs.first_parallel];
  char message[160];
  std::snprintf(message, sizeof message,
                "edge %" PRId64 " of %" PRId64 " joins vertices %d and %d, as edge %" PRId64
                " does: --no-parallel-edges forbids parallel edges",
                pairs.first_parallel + 1, instance.m, e.u, e.v, pairs.twin + 1);
  // The fault lies in the edge as a whole, so it is placed at the start of its line and not at one
  // of its numbers.
  fail_at(edge_line(pairs.first_parallel), 1, message);
}

// Starts with every vertex as its own part and takes one away for each edge that joins two parts.
// With n = 4 and edges 1-2, 2-1 and 3-4 the count goes 4, 3, 3, 2, so the graph is refused
// although it has n - 1 edges.
void check_connected(const Instance &instance) {
  DisjointSets sets(instance.n);
  std::int64_t parts = instance.n;
  for (const Edge &e : instance.edges) parts -= sets.join(e.u, e.v);
  if (parts == 1) return;
  // More than one part means some vertex lies outside vertex 1's part, so the search ends within n
  // and finds the smallest such vertex.
  std::int32_t apart = 2;
  while (sets.find(apart) == sets.find(1)) ++apart;
  fail_input("the graph is not connected: its %" PRId64 " edges leave the %" PRId64
             " vertices in %" PRId64 " parts; vertex %d is not joined to vertex 1",
             instance.m, instance.n, parts, apart);
}

void read_edges(StrictReader &reader, const SetterBounds &bounds, Instance &instance) {
  const std::int64_t edges = instance.m, vertices = instance.n;
  // The header check has already held m to max_edges, which limits what is reserved here.
  instance.edges.reserve(static_cast<std::size_t>(edges));
  for (std::int64_t i = 1; i <= edges; ++i) {
    Edge e{};
    const Item first{"edge", i, edges, "first endpoint"};
    e.u = vertex(reader, first, vertices);
    reader.separator(first, ' ');
    const Item second{"edge", i, edges, "second endpoint"};
    e.v = vertex(reader, second, vertices);
    // The edge is stored as soon as both ends are known, before the self-loop and weight checks.
    // If one of those refuses, read_strict can still see that this edge repeats an earlier one and
    // report that first.
    instance.edges.push_back(e);
    if (!bounds.self_loops && e.u == e.v)
      reader.refuse_number(second, "makes a self-loop: --no-self-loops forbids them");
    reader.separator(second, ' ');
    e.w = ranged(reader, {"edge", i, edges, "weight"}, '\n', bounds.weights, weight_options);
    // push_back stored a copy with weight 0, so the weight has to be written into that copy as
    // well.
    instance.edges.back().w = e.w;
    widen(instance.weights, e.w);
  }
}

}  // namespace

Instance read_strict(InputBytes &bytes, const SetterBounds &bounds, const Sections &sections) {
  StrictReader reader(bytes);
  Instance instance;
  instance.n = header_number(reader, "n", 1, max_vertices, bounds.max_n, "max-n");
  reader.separator({"header", 0, 0, "n"}, ' ');
  instance.m = header_number(reader, "m", 0, max_edges, bounds.max_m, "max-m");
  // This needs n, and it must run while m is still the number last read, because refuse_number
  // quotes that one. With n = 5 and m = 3 the message says "m = 3 is below n - 1 = 4".
  if (instance.m < instance.n - 1)
    reader.refuse_number({"header", 0, 0, "m"},
                         "is below n - 1 = " + std::to_string(instance.n - 1) +
                             ": so few edges cannot connect the graph");
  reader.separator({"header", 0, 0, "m"}, ' ');
  // The solver sets no limit of its own on t: INT64_MAX is the largest value the type holds, so
  // only the setter's bound can refuse a large t.
  instance.t = header_number(reader, "t", 0, INT64_MAX, bounds.max_t, "max-t");
  reader.separator({"header", 0, 0, "t"}, '\n');

  for (std::int64_t i = 1; i <= instance.n; ++i) {
    // All n values share one line: a space follows each but the last, which takes the line end.
    // With n = 1 the only value takes the line end at once.
    const std::int64_t value = ranged(reader, {"vertex", i, instance.n, "value"},
                                      i < instance.n ? ' ' : '\n', bounds.values, value_options);
    widen(instance.values, value);
    instance.magnitudes.value(value);
    // Calling an empty std::function throws, so each callback is tested first. The value is not
    // stored, and this is the caller's one chance to see it.
    if (sections.value) sections.value(i, value);
  }

  try {
    read_edges(reader, bounds, instance);
  } catch (const Refusal &) {
    // A parallel edge among those read, before the rule just broken, is the first rule broken.
    if (!bounds.parallel_edges)
      check_parallel_edges(instance, count_edge_pairs(instance.n, instance.edges));
    // Reached only when the edges read so far hold no forbidden repeat, since check_parallel_edges
    // refuses by itself. The first refusal then goes on unchanged.
    throw;
  }
  // The pairs are counted even when parallel edges are allowed, because the summary reports them.
  instance.pairs = count_edge_pairs(instance.n, instance.edges);
  if (!bounds.parallel_edges) check_parallel_edges(instance, instance.pairs);
  check_connected(instance);
  // The callback can rely on a connected graph with its weights and pairs filled in. The amounts
  // are still empty at this point.
  if (sections.edges_judged) sections.edges_judged(instance);

  for (std::int64_t i = 1; i <= instance.t; ++i) {
    Operation op;
    const Item x{"operation", i, instance.t, "vertex x"}, y{"operation", i, instance.t, "vertex y"};
    op.x = vertex(reader, x, instance.n);
    reader.separator(x, ' ');
    op.y = vertex(reader, y, instance.n);
    reader.separator(y, ' ');
    op.z = ranged(reader, {"operation", i, instance.t, "amount"}, '\n', bounds.amounts,
                  amount_options);
    widen(instance.amounts, op.z);
    instance.magnitudes.amount(op.z);
    if (sections.operation) sections.operation(i, op);
  }
  // The last separator took a line end, so nothing may follow it. With t = 0 this comes straight
  // after the last edge, or after the values when m = 0 too.
  reader.finish();
  return instance;
}

// No sections are passed, so values and operations are checked and leave only their spans and
// magnitudes in the result.
Instance read_strict(const std::string &text, const SetterBounds &bounds) {
  InputBytes bytes(text);
  return read_strict(bytes, bounds);
}
