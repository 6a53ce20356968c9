// Instance generator: writes one random "n m t / values / edges / operations" input to stdout.
// Costs O(n + m + t) time and O(n + m) memory; output goes through one large fwrite buffer.
#include <cstdint>
#include <vector>

#include "io/fail.h"
#include "tools/gen/edges.h"
#include "tools/gen/emitter.h"
#include "tools/gen/endpoints.h"
#include "tools/gen/options.h"
#include "tools/gen/output_buffer.h"
#include "tools/gen/random.h"
#include "tools/gen/shapes.h"

namespace {

// Every draw comes from one stream in one order (shape, labels, edges, values, operations), so the
// same seed and options give the same bytes.
void write_instance(const Options &options) {
  std::uint64_t seeder = options.seed;
  Rng rng(seeder);
  OutputBuffer out;
  Emitter emitter(out, options.noise, seeder);  // seeded after rng, from the same splitmix stream

  const std::uint32_t vertices = static_cast<std::uint32_t>(options.n);
  const std::vector<std::int32_t> parent =
      build_shape(options.shape, static_cast<std::int32_t>(vertices), rng);
  std::vector<std::uint32_t> label(vertices);
  for (std::uint32_t i = 0; i < vertices; ++i) label[i] = i + 1;
  shuffle(rng, label.data(), vertices);
  const std::vector<Edge> edges = build_edges(options, parent, rng);

  emitter.number(options.n, ' ');
  emitter.number(options.m, ' ');
  emitter.number(options.t, '\n');
  for (std::uint32_t i = 0; i < vertices; ++i)
    emitter.number(uniform(rng, options.values.low, options.values.high),
                   i + 1 < vertices ? ' ' : '\n');
  for (const Edge &edge : edges) {
    emitter.number(label[edge.a], ' ');
    emitter.number(label[edge.b], ' ');
    emitter.number(edge.w, '\n');
  }
  const Endpoints endpoints(options.ops, parent, label);
  for (std::int64_t q = 0; q < options.t; ++q) {
    const auto ends = endpoints.draw(rng);
    emitter.number(ends.first, ' ');
    emitter.number(ends.second, ' ');
    emitter.number(uniform(rng, options.amounts.low, options.amounts.high), '\n');
  }
  emitter.end();
  out.finish();
}

}  // namespace

int main(int argc, char **argv) {
  return run_tool(
      [](int count, char **arguments) {
        write_instance(read_options(count, arguments));
        return 0;
      },
      argc, argv);
}
