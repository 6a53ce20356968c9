// The generator's command line: its help, its options and the rules that tie them together.
#include "tools/gen/options.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "instance/limits.h"
#include "io/options.h"
#include "tools/common/ranges.h"

namespace {

// Turns the command line into an Options value whose fields agree with one another. read_options
// first applies the options that carry a value, in the order given: names go through lookup tables
// and bounded integers through a table of fields. The flags, the default m and the three ranges
// follow, because they depend on the whole line having been read. The checks on edge count and
// weights each run once the fields they read are final. A refusal goes through fail_usage, so a
// caller receives only options that passed.
const Tool gen_tool = {
    {"[OPTION]... > INSTANCE"},
    "Writes one valid instance: header \"n m t\", n vertex values, m edges \"u v w\",\n"
    "t operations \"x y z\". The same seed and options always give the same bytes.\n"
    "An option's value follows '=' or comes as the next argument (--n=5 or --n 5).\n"
    "\n"
    "      --n=N             vertices, 1..999999 (default 10)\n"
    "      --m=M             edges, n-1..999999 (default min(999999, n-1 + max(1,\n"
    "                        n/2)))\n"
    "      --t=T             operations, >= 0 (default 10)\n"
    "      --shape=S         tree built on the n vertices (shapes below) (default\n"
    "                        random)\n"
    "      --vmin=A --vmax=B\n"
    "                        vertex values uniform in [A, B] (default -10, 10)\n"
    "      --zmin=A --zmax=B\n"
    "                        operation amounts uniform in [A, B] (default -10, 10)\n"
    "      --wmin=A --wmax=B\n"
    "                        edge weights within [A, B] (default 1, 1000000000); all\n"
    "                        three ranges take any signed 64-bit bounds\n"
    "      --seed=S          unsigned 64-bit seed (default 1)\n"
    "      --ties            weights come from about m/3 distinct values (or the\n"
    "                        whole range if smaller), so many edges share a weight\n"
    "                        and the spanning tree need not be unique. Without it\n"
    "                        all weights are distinct (the range must hold at least\n"
    "                        m values).\n"
    "      --mix=P           percent of the extra edges (0..100) whose weights are\n"
    "                        shuffled in among the tree edges' weights (default 10;\n"
    "                        at least one such edge whenever P > 0 and there are\n"
    "                        extra edges). Those edges can replace tree edges, so\n"
    "                        the final tree is the shape with a few edges swapped.\n"
    "                        The other extra edges are heavier than every tree edge.\n"
    "      --exact-shape     same as --mix=0: every tree edge is strictly lighter\n"
    "                        than every extra edge, so the minimum spanning tree is\n"
    "                        exactly the shape (also with --ties).\n"
    "      --no-self-loops   no edge joins a vertex to itself\n"
    "  --no-parallel-edges\n"
    "                   no two edges join the same two vertices (self-loops aside).\n"
    "                   With both, the graph is simple: m is at most n(n-1)/2, and\n"
    "                   so is the default.\n"
    "      --ops=O           where operations go: random (the default) draws x and y\n"
    "                        uniformly among 1..n; long draws them far apart in\n"
    "                        light edges of the shape, rooted at vertex 1 as the\n"
    "                        solver roots its tree, so that paths cross as many\n"
    "                        heavy chains as the shape allows (with --exact-shape\n"
    "                        the shape is the spanning tree); point makes x = y\n"
    "      --noise           separate numbers by random non-digit text (letters,\n"
    "                        punctuation, control bytes, bytes 0x80-0xFF, line\n"
    "                        breaks) that reads back to the same numbers; default is\n"
    "                        single spaces and one line per header / values / edge /\n"
    "                        operation.\n"
    "      --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Shapes:\n"
    "  random                parent of each vertex uniform among earlier ones\n"
    "  path                  one long path\n"
    "  star                  one centre, n-1 leaves\n"
    "  caterpillar           spine of about n/2, other vertices are leaves on it\n"
    "  binary                complete binary tree\n"
    "  broom                 handle path of about n/2 ending in a star\n"
    "  chains                chain of about n/2 with two subtrees of about n/4 hung\n"
    "                        from its upper part, each built the same way (a path\n"
    "                        crosses about log4(n) chains per side)\n"
    "\n"
    "Edges: the n-1 tree edges plus m-(n-1) extra edges between random vertices\n"
    "(about 1/32 are self-loops and 1/32 are parallel to a tree edge, where they are\n"
    "allowed). Vertex labels are a random permutation of the shape's ids, edge order\n"
    "and endpoint order are random.\n"
    "\n"
    "Exit status: 0 the instance is written whole; 2 standard output cannot be\n"
    "written; 3 the command line cannot be followed (nothing is written); 4 out of\n"
    "memory.\n",
    with_range_options({{"n", 0, "N"},
                        {"m", 0, "M"},
                        {"t", 0, "T"},
                        {"shape", 0, "S"},
                        {"seed", 0, "S"},
                        {"ties", 0, nullptr},
                        {"mix", 0, "P"},
                        {"exact-shape", 0, nullptr},
                        {"no-self-loops", 0, nullptr},
                        {"no-parallel-edges", 0, nullptr},
                        {"ops", 0, "O"},
                        {"noise", 0, nullptr}}),
    false,
};

// One row of a lookup table, a spelling and the value it selects. Being a template, it lets
// named() serve both the shapes and the placements.
template <class Choice>
struct Named {
  const char *name;
  Choice choice;
};

// The order here is the order in which a refusal lists the valid names. The spellings are repeated
// by hand in the help text above, so a new shape needs an entry in both.
const Named<Shape> shape_names[] = {{"random", Shape::random}, {"path", Shape::path},
                                    {"star", Shape::star},     {"caterpillar", Shape::caterpillar},
                                    {"binary", Shape::binary}, {"broom", Shape::broom},
                                    {"chains", Shape::chains}};

const Named<Placement> placement_names[] = {
    {"random", Placement::random}, {"long", Placement::long_paths}, {"point", Placement::point}};

// The choice `name` stands for in `table`; an unknown one is refused with the valid ones.
template <class Choice, std::size_t count>
Choice named(const Named<Choice> (&table)[count], const std::string &name, const char *what) {
  // Collects the names passed over so far, separated by commas, and is used only when none
  // matches. For --ops=far it ends as "random, long, point".
  std::string valid;
  for (const Named<Choice> &entry : table) {
    if (name == entry.name) return entry.choice;
    valid += valid.empty() ? "" : ", ";
    valid += entry.name;
  }
  // This must not return: the function has no value to give for an unknown name.
  fail_usage(std::string("unknown ") + what + " '" + name + "' (valid " + what + "s: " + valid +
             ")");
}

// The options given as numbers, with the field each sets and its range.
const struct {
  const char *name;
  // A pointer to member, so that one loop can store into whichever field the row names.
  std::int64_t Options::*field;
  // Both ends are allowed values. For m the low end of 0 is only a first bound: the real one, n-1,
  // waits for check_edge_count, since --n may come after --m.
  std::int64_t low, high;
} number_options[] = {
    {"n", &Options::n, 1, max_vertices},
    {"m", &Options::m, 0, max_edges},
    {"t", &Options::t, 0, INT64_MAX},
    {"mix", &Options::mix, 0, 100},
};

// A name without a row changes nothing, which is why read_options can pass flags and range bounds
// here as well.
void read_number(const GivenOption &given, Options &options) {
  for (const auto &number : number_options)
    if (std::strcmp(number.name, given.known->name) == 0)
      options.*number.field = integer_value(given, number.low, number.high);
}

// Both bounds are dereferenced without a test, so this relies on read_range filling a bound that
// was not given from the fallback.
Span read_span(const CommandLine &line, const RangeOptions &names, Span fallback) {
  const ValueRange range = read_range(line, names, {fallback.low, fallback.high});
  return {*range.low, *range.high};
}

// Without self-loops, n vertices hold at most n(n-1)/2 edges unless parallel edges may repeat a
// pair, which takes two vertices.
bool edges_limited(const Options &options) {
  // Allowing self-loops lifts the limit even when parallel edges are forbidden, because ExtraEdges
  // turns to self-loops once every pair is taken. With n = 1 there is no pair to repeat, so
  // allowing parallel edges does not help and the limit is 0.
  return !options.self_loops && (!options.parallel_edges || options.n == 1);
}

std::int64_t most_edges(const Options &options) {
  // For n = 5 the limit is 10 and for n = 1 it is 0; for n = 2000 the 1999000 pairs are cut to
  // max_edges. The product fits in 64 bits because n is at most max_vertices.
  return edges_limited(options) ? std::min(max_edges, options.n * (options.n - 1) / 2) : max_edges;
}

void check_edge_count(const Options &options) {
  // The lower bound comes from the tree, which needs n-1 edges whatever the flags say.
  const std::int64_t tree_edges = options.n - 1, most = most_edges(options);
  const std::string given = "--m=" + std::to_string(options.m);
  if (options.m < tree_edges)
    fail_usage(given + " is below n-1 = " + std::to_string(tree_edges) +
               ": so few edges cannot connect the graph");
  // Beyond this line the pair count is what was exceeded, never max_edges, since number_options
  // already holds m to max_edges. The messages below can therefore call `most` n(n-1)/2.
  if (options.m <= most) return;
  if (options.n == 1)
    fail_usage(given + " is above 0: one vertex has no edge but a self-loop, which" +
               " --no-self-loops forbids");
  fail_usage(given + " is above n(n-1)/2 = " + std::to_string(most) +
             ", the most edges of a simple graph on " + std::to_string(options.n) + " vertices");
}

void check_weights(const Options &options) {
  const std::string low = std::string("--") + weight_options.low,
                    high = std::string("--") + weight_options.high;
  // Kept in the wide type because the full signed 64-bit range holds 2^64 values, one more than 64
  // bits can count. Weights 1 to 3 give 3, too few for m = 5 without ties.
  const wide range = range_size(options.weights.low, options.weights.high);
  // Below m the range is a small number, so it prints as 64 bits.
  if (!options.ties && range < static_cast<wide>(options.m))
    fail_usage(low + "=" + std::to_string(options.weights.low) + " to " + high + "=" +
               std::to_string(options.weights.high) + " holds only " +
               std::to_string(static_cast<std::uint64_t>(range)) + " weights, but the m = " +
               std::to_string(options.m) + " edges need distinct ones; widen it or pass --ties");
  // With mix at 0 every tree edge must be strictly lighter than every extra edge, which a single
  // weight value cannot provide. One value is enough when there are no extra edges, or when n = 1
  // and there is no tree edge to compare with.
  if (options.ties && options.mix == 0 && range == 1 && options.m > options.n - 1 && options.n > 1)
    fail_usage("an exact shape with extra edges needs two weight values, but " + low + " = " +
               high + " = " + std::to_string(options.weights.low));
}

}  // namespace

Options read_options(int argc, char **argv) {
  const CommandLine line = read_command_line(gen_tool, argc, argv);
  Options options;
  for (const GivenOption &given : line.options) {
    // Copied into a string so that the comparisons below compare text and not pointers.
    const std::string name = given.known->name;
    if (name == "shape")
      options.shape = named(shape_names, given.value, "shape");
    else if (name == "ops")
      options.ops = named(placement_names, given.value, "operation placement");
    else if (name == "seed")
      options.seed = unsigned_value(given);
    else
      read_number(given, options);  // flags and ranges are read below
  }
  // A flag counts as given when last() finds it. The two "no-" flags are inverted because Options
  // records what is allowed, and both must be set before most_edges reads them below.
  options.ties = line.last("ties") != nullptr;
  options.noise = line.last("noise") != nullptr;
  options.self_loops = line.last("no-self-loops") == nullptr;
  options.parallel_edges = line.last("no-parallel-edges") == nullptr;

  // Still -1 only when --m was absent, as the table refuses negative values. This waits until n
  // and the edge flags are known: n = 10 gives 9 + 5 = 14, while n = 2 gives 1 + 1 = 2, cut to 1
  // when the graph must be simple.
  if (options.m < 0)
    options.m =
        std::min(options.n - 1 + std::max<std::int64_t>(1, options.n / 2), most_edges(options));
  check_edge_count(options);
  // The defaults set in Options serve as the fallbacks, so each field is both argument and result.
  options.values = read_span(line, value_options, options.values);
  options.amounts = read_span(line, amount_options, options.amounts);
  options.weights = read_span(line, weight_options, options.weights);
  if (line.last("exact-shape") != nullptr) {
    // options.mix alone cannot tell a given value from the default of 10, hence the look at the
    // line itself. An explicit --mix=0 says the same as --exact-shape and is accepted.
    if (line.last("mix") != nullptr && options.mix != 0)
      fail_usage("--exact-shape contradicts --mix=" + std::to_string(options.mix));
    options.mix = 0;
  }
  // Must follow both the weight range and the change of mix: with --ties, --exact-shape and a
  // single weight value, an earlier call would still see mix = 10 and let it through.
  check_weights(options);
  return options;
}
