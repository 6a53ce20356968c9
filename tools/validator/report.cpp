// Both forms print the same facts in the same order.
#include "tools/validator/report.h"

#include <algorithm>
#include <cinttypes>

#include "io/fail.h"
#include "tools/common/allowed.h"
#include "tools/common/json_bytes.h"

namespace {

// A zero count gives 0 instead of a division by zero. The count passed here is t, so the JSON of
// an instance with no operations shows means of 0. With 7 segments over 2 operations the mean is
// 3.5.
double mean(std::int64_t sum, std::int64_t count) {
  return count == 0 ? 0 : static_cast<double>(sum) / static_cast<double>(count);
}

// Zero takes the plural as well: "0 self-loops", "1 self-loop", "2 self-loops".
const char *plural(std::int64_t count, const char *one, const char *many) {
  return count == 1 ? one : many;
}

// An absent span means the list held no number, as the amounts do when t = 0. It prints as "none",
// so it cannot be mistaken for a span from 0 to 0.
void print_span(std::FILE *out, const char *name, const std::optional<Span> &span) {
  if (span)
    std::fprintf(out, "%s: %" PRId64 " to %" PRId64 "\n", name, span->low, span->high);
  else
    std::fprintf(out, "%s: none\n", name);
}

// The member starts with its own comma, so it must follow another member of an open object. The
// name goes out unescaped and has to be a plain literal.
void json_span(std::FILE *out, const char *name, const std::optional<Span> &span) {
  if (span)
    std::fprintf(out, ",\"%s\":{\"min\":%" PRId64 ",\"max\":%" PRId64 "}", name, span->low,
                 span->high);
  else
    std::fprintf(out, ",\"%s\":null", name);
}

}  // namespace

// The verdict is fixed as valid, so call this only for an instance that read_strict has accepted.
void print_text(std::FILE *out, const std::string &input, const Fragility &fragility,
                const Summary &summary) {
  const std::size_t warnings = fragility.warnings.size();
  std::fprintf(out, "%s: valid", printable(input).c_str());
  // The count joins the verdict line only when there is something to count: "valid, 2 warnings",
  // or "valid" alone.
  if (warnings != 0)
    std::fprintf(out, ", %zu %s", warnings, plural(warnings, "warning", "warnings"));
  std::fputc('\n', out);
  for (const Warning &warning : fragility.warnings)
    std::fprintf(out, "warning: %s\n", warning.message.c_str());
  // The note is printed only when the bound rules wrapping out. The JSON form gives the bound in
  // both cases.
  if (!fragility.bound.may_wrap) std::fprintf(out, "bound: %s\n", fragility.bound_note.c_str());

  std::fprintf(out, "size: n = %" PRId64 ", m = %" PRId64 ", t = %" PRId64 "\n", summary.n,
               summary.m, summary.t);
  std::fprintf(out, "edges: %" PRId64 " %s, %" PRId64 " %s\n", summary.pairs.self_loops,
               plural(summary.pairs.self_loops, "self-loop", "self-loops"), summary.pairs.parallel,
               plural(summary.pairs.parallel, "parallel edge", "parallel edges"));
  const TreeFacts &tree = summary.tree;
  std::fprintf(out, "tree: height %" PRId64 ", %" PRId64 " %s\n", tree.height, tree.heavy_chains,
               plural(tree.heavy_chains, "heavy chain", "heavy chains"));
  // Without operations the means and maxima describe nothing, so the text says so. The JSON form
  // keeps its fields and prints the zeros that mean() returns.
  if (summary.t == 0)
    std::fprintf(out, "per operation: none (t = 0)\n");
  else
    std::fprintf(out,
                 "per operation: chain segments mean %.2f, largest %" PRId64
                 "; path vertices mean %.2f, largest %" PRId64 "\n",
                 mean(tree.segments, summary.t), tree.most_segments,
                 mean(tree.path_vertices, summary.t), tree.longest_path);
  print_span(out, "values", summary.values);
  print_span(out, "weights", summary.weights);
  print_span(out, "amounts", summary.amounts);
  // Two passes over the same list, first the bounds met exactly, then the others, each in the
  // order summarize() pushed them. A pass that finds nothing leaves its line empty and prints
  // nothing, so with no bounds given neither heading appears.
  for (const bool reached : {true, false}) {
    std::string line;
    for (const BoundReach &bound : summary.bounds) {
      if (bound.reached() != reached) continue;
      line += (line.empty() ? "" : ", ") + bound.option + " = " + std::to_string(bound.limit);
      // A missed bound also shows how far the instance got: a limit of 10 on m with 7 edges gives
      // "--max-m = 10 (the instance goes to 7)". An absent seen means there was no number to
      // compare.
      if (!reached)
        line += bound.seen ? " (the instance goes to " + std::to_string(*bound.seen) + ")"
                           : " (the list is empty)";
    }
    if (!line.empty())
      std::fprintf(out, "%s: %s\n", reached ? "bounds reached exactly" : "bounds not reached",
                   line.c_str());
  }
}

void print_json(std::FILE *out, const std::string &input, const Fragility &fragility,
                const Summary &summary) {
  // No quotes stand around %s here because json_string must supply them along with the escapes.
  // Quoting in the format too would break the JSON.
  std::fprintf(out, "{\"input\":%s,\"verdict\":\"valid\",\"warnings\":[",
               json_string(input).c_str());
  for (std::size_t i = 0; i < fragility.warnings.size(); ++i) {
    const Warning &warning = fragility.warnings[i];
    std::fprintf(out, "%s{\"kind\":\"%s\",\"message\":%s", i == 0 ? "" : ",", warning.kind,
                 json_string(warning.message).c_str());
    // Wrapping the kind in std::string compares characters rather than pointers. A warning of this
    // kind must come with fragility.exchange set, since it is dereferenced without a test. Edge
    // indices count from 0 and are printed from 1, smaller first: taken 6 and other 2 give [3,7].
    if (std::string(warning.kind) == tree_not_unique_kind)
      std::fprintf(out, ",\"edges\":[%" PRId64 ",%" PRId64 "]",
                   std::min(fragility.exchange->taken, fragility.exchange->other) + 1,
                   std::max(fragility.exchange->taken, fragility.exchange->other) + 1);
    std::fputc('}', out);
  }
  std::fprintf(out, "],\"bound\":%s,\"may_wrap\":%s", decimal(fragility.bound.bound).c_str(),
               fragility.bound.may_wrap ? "true" : "false");
  const TreeFacts &tree = summary.tree;
  // The summary object stays open after this call, and the spans and bounds below are added to it.
  // Means keep six significant digits here against two decimals in the text: 10 segments over 3
  // operations give 3.33333 and 3.33.
  std::fprintf(out,
               ",\"summary\":{\"n\":%" PRId64 ",\"m\":%" PRId64 ",\"t\":%" PRId64
               ",\"self_loops\":%" PRId64 ",\"parallel_edges\":%" PRId64 ",\"tree_height\":%" PRId64
               ",\"heavy_chains\":%" PRId64 ",\"segments\":{\"mean\":%.6g,\"largest\":%" PRId64
               "},\"path_vertices\":{\"mean\":%.6g,\"largest\":%" PRId64 "}",
               summary.n, summary.m, summary.t, summary.pairs.self_loops, summary.pairs.parallel,
               tree.height, tree.heavy_chains, mean(tree.segments, summary.t), tree.most_segments,
               mean(tree.path_vertices, summary.t), tree.longest_path);
  json_span(out, "values", summary.values);
  json_span(out, "weights", summary.weights);
  json_span(out, "amounts", summary.amounts);
  std::fprintf(out, ",\"bounds\":[");
  for (std::size_t i = 0; i < summary.bounds.size(); ++i) {
    const BoundReach &bound = summary.bounds[i];
    std::fprintf(out, "%s{\"option\":\"%s\",\"limit\":%" PRId64 ",\"seen\":", i == 0 ? "" : ",",
                 bound.option.c_str(), bound.limit);
    // null keeps an empty list apart from a list whose extreme is 0.
    if (bound.seen)
      std::fprintf(out, "%" PRId64, *bound.seen);
    else
      std::fputs("null", out);
    std::fprintf(out, ",\"reached\":%s}", bound.reached() ? "true" : "false");
  }
  // Closes the bounds array, then the summary, then the outer object.
  std::fputs("]}}\n", out);
}

// A refused input has no warnings or summary to show. The "input" and "verdict" keys match those
// of print_json, so a script can read the verdict before it looks for anything else.
void print_json_refusal(std::FILE *out, const std::string &input, const std::string &error) {
  std::fprintf(out, "{\"input\":%s,\"verdict\":\"invalid\",\"error\":%s}\n",
               json_string(input).c_str(), json_string(error).c_str());
}
