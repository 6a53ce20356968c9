// Every figure shown as a bar keeps its number beside it, and every verdict its letters beside
// its colour, so that the page reads the same printed in black and white.
#include "tools/testset/report/page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/testset/report/html.h"
#include "tools/testset/report/svg_plot.h"

namespace {

// Builds the page as one string, from the model alone. report_page writes the head and the summary
// line, then the tests table, the solutions table, the plots and the pictures, each made by a
// helper that returns its markup. The helpers for solutions and times dereference model.run, so
// report_page calls them only when there is a run. Text from the model is escaped where it enters
// the HTML, except the pictures, which are already markup. The class names in this style must
// match those the helpers write.
const char *const style = R"(
body{font-family:sans-serif;margin:1em auto;max-width:72em;padding:0 1em;color:#222}
h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.6em}
.scroll{overflow-x:auto;-webkit-overflow-scrolling:touch}
table{border-collapse:collapse;font-size:.85em;white-space:nowrap}
th,td{border:1px solid #ccc;padding:2px 6px;text-align:right;vertical-align:top}
th{background:#f2f2f2}td.name,td.source,th.name{text-align:left}
.figure{position:relative;min-width:4.5em}
.bar{display:block;height:3px;background:#4a78c2;margin-top:1px}
.timebar{display:block;height:3px;background:#555;margin-top:1px}
.mark{display:inline-block;font-size:.75em;padding:0 3px;border-radius:3px;margin-left:3px}
.sample{background:#d8eafc;border:1px solid #4a78c2}
.duplicate{background:#fde2c8;border:1px solid #c26a12}
.warning{background:#fff4c2;border:1px solid #a08000}
.verdict{font-weight:bold}
.v-OK{background:#d3f0d3}.v-WA{background:#f8caca}.v-PE{background:#f8d8ea}
.v-TLE{background:#fde0b8}.v-MLE{background:#e6d4f5}.v-OLE{background:#e9e0c9}
.v-RE{background:#d6dcf5}.v-FAIL{background:#bbb}
.held{color:#1b6e1b}.not-held{color:#b00000;font-weight:bold}
svg.plot{width:100%;max-width:40em;height:auto;display:block;margin:.5em 0}
svg .axis{stroke:#333;fill:none}svg .grid{stroke:#e4e4e4}
svg .limit{stroke:#b00000;stroke-dasharray:6 4}svg .line{fill:none;stroke-width:1.5;opacity:.6}
svg text{font-size:11px;fill:#333}svg .title{font-size:13px;font-weight:bold}
svg .label{font-size:12px}
details{margin:.3em 0}details svg{max-width:100%;height:auto}
@media print{body{max-width:none}.scroll{overflow:visible}table{font-size:.7em}
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}h2{break-after:avoid}
svg.plot{break-inside:avoid}}
)";

// time_plot picks from these modulo 8, so that number and the length of this list must change
// together.
const char *const series_colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                      "#ff7f0e", "#17becf", "#8c564b", "#e377c2"};

std::string figure_text(double value) {
  char text[32];
  // Whole values lose their decimals and others keep two below 1000: 12 stays "12", 3.14159
  // becomes "3.14" and 1234.6 becomes "1235".
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", value);
  else
    std::snprintf(text, sizeof text, value < 1000 ? "%.2f" : "%.0f", value);
  return text;
}

// `part` as a share of `whole`; a bar's width (`bar`) is held to 0-100%.
std::string percent(double part, double whole, bool bar = false) {
  // A whole of 0, as when every test's figure is 0, gives 0% instead of a division by zero.
  // Without `bar` the share may pass 100%: 2.5 of 2 reads 125%, while its bar stops at 100%.
  double share = whole > 0 ? part / whole : 0;
  if (bar) share = std::clamp(share, 0.0, 1.0);
  return std::to_string(static_cast<long long>(std::lround(share * 100))) + "%";
}

std::string marks(const TestRow &test) {
  std::string text;
  if (test.sample) text += "<span class=\"mark sample\">sample</span>";
  if (!test.duplicate_of.empty())
    text +=
        "<span class=\"mark duplicate\">duplicate of " + escape_html(test.duplicate_of) + "</span>";
  return text;
}

std::string tests_table(const ReportModel &model) {
  std::string html =
      "<h2 id=\"tests\">Tests</h2>\n<div class=\"scroll\"><table class=\"tests\">"
      "<thead><tr><th class=\"name\">test</th>";
  // Headings, a row's figures and model.largest are matched by index alone, so all three must keep
  // one order and one length.
  for (const std::string &name : figure_names) html += "<th>" + escape_html(name) + "</th>";
  html +=
      "<th>bounds hit</th><th class=\"name\">warnings</th><th class=\"name\">source</th>"
      "</tr></thead><tbody>\n";
  for (const TestRow &test : model.tests) {
    html += "<tr data-test=\"" + escape_html(test.name) + "\"><td class=\"name\">" +
            escape_html(test.name) + marks(test) + "</td>";
    for (std::size_t i = 0; i < test.figures.size(); ++i) {
      // A figure the summary did not give still takes a cell, or the later ones would slide under
      // the wrong headings.
      if (!test.figures[i]) {
        html += "<td>-</td>";
        continue;
      }
      // The bar is scaled within its own column: with a largest n of 200, a test with n = 50 gets
      // a bar of 25%.
      html +=
          "<td class=\"figure\">" + figure_text(*test.figures[i]) +
          "<span class=\"bar\" style=\"width:" + percent(*test.figures[i], model.largest[i], true) +
          "\"></span></td>";
    }
    html += "<td>" + escape_html(test.bounds) + "</td><td class=\"name\">";
    for (const std::string &kind : test.warnings)
      html += "<span class=\"mark warning\">" + escape_html(kind) + "</span>";
    html += "</td><td class=\"source\">" + escape_html(test.source) + "</td></tr>\n";
  }
  return html + "</tbody></table></div>\n";
}

// Only a count of exactly 1 takes the singular, so none reads "0 tests".
std::string counted(std::size_t count, const char *one, const char *many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string held_text(bool held) {
  return held ? "<span class=\"held\">&#10003; held</span>"
              : "<span class=\"not-held\">&#10007; not held</span>";
}

std::string optional_seconds(const std::optional<double> &seconds) {
  return seconds ? seconds_text(*seconds) + " s" : "-";
}

std::string solutions_table(const ReportModel &model) {
  const double limit = model.run->time_limit;
  std::string html = "<h2 id=\"solutions\">Solutions</h2>\n<p>Time limit " + seconds_text(limit) +
                     " s; slowest accepted run " + optional_seconds(model.run->slowest_accepted) +
                     "; suggested time limit " + optional_seconds(model.run->suggested_time_limit) +
                     ". Each cell: the verdict's letters and the CPU time, its bar against the "
                     "limit.</p>\n<div class=\"scroll\"><table class=\"matrix\"><thead><tr>"
                     "<th class=\"name\">test</th>";
  for (const SubmissionColumn &submission : model.submissions)
    html += "<th data-submission=\"" + escape_html(submission.run.name) + "\">" +
            escape_html(submission.run.name) + "</th>";
  html += "</tr></thead><tbody>\n";
  for (std::size_t row = 0; row < model.tests.size(); ++row) {
    html += "<tr><td class=\"name\">" + escape_html(model.tests[row].name) + "</td>";
    for (const SubmissionColumn &submission : model.submissions) {
      // Indexing by row is sound because submission_column gives every submission one cell per
      // test, empty where it was not run.
      const std::optional<RunCell> &cell = submission.cells[row];
      if (!cell) {
        html += "<td>not run</td>";
        continue;
      }
      // The verdict also names the cell's class, which picks its background from the style.
      // Letters with no rule there still show as text, only without a colour.
      html += "<td class=\"v-" + escape_html(cell->verdict) + "\"><span class=\"verdict\">" +
              escape_html(cell->verdict) + "</span> " + seconds_text(cell->cpu_seconds) +
              "<span class=\"timebar\" style=\"width:" + percent(cell->cpu_seconds, limit, true) +
              "\"></span></td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody><tfoot>\n";
  // Adds one footer line, with a cell per submission in the order of the header. What `cell_text`
  // returns goes in as markup, so a callback that returns text from the results must escape it
  // itself, as the one for "expected" does.
  const auto footer_row = [&](const char *what, const auto &cell_text) {
    html += std::string("<tr><th class=\"name\">") + what + "</th>";
    for (const SubmissionColumn &submission : model.submissions)
      html += "<td>" + cell_text(submission) + "</td>";
    html += "</tr>\n";
  };
  footer_row("expected", [](const SubmissionColumn &s) { return escape_html(s.run.expected); });
  footer_row("expectation", [](const SubmissionColumn &s) { return held_text(s.run.held); });
  footer_row("slowest OK",
             [](const SubmissionColumn &s) { return optional_seconds(s.slowest_ok); });
  footer_row("margin under the limit", [&](const SubmissionColumn &s) -> std::string {
    if (!s.slowest_ok) return "-";
    // The seconds are what is left under the limit, but the percentage is the share used: with a
    // limit of 2 and a slowest OK run of 0.5, the cell reads "1.50 s (25%)".
    return seconds_text(limit - *s.slowest_ok) + " s (" + percent(*s.slowest_ok, limit) + ")";
  });
  footer_row("fastest TLE", [&](const SubmissionColumn &s) -> std::string {
    const std::optional<double> &fastest = s.run.fastest_time_limit_exceeded;
    // The share is not clamped here, so a run of 2.5 s against a limit of 2 shows as 125% and
    // tells how far past the limit it went.
    std::string text =
        fastest ? seconds_text(*fastest) + " s (" + percent(*fastest, limit) + ")" : "-";
    // This note does not depend on a fastest time being known; it can follow a "-" as well.
    if (s.run.would_pass_suggested)
      text += " <span class=\"not-held\">passes under the suggested limit</span>";
    return text;
  });
  return html + "</tfoot></table></div>\n";
}

std::vector<std::string> test_names(const ReportModel &model) {
  std::vector<std::string> names;
  for (const TestRow &test : model.tests) names.push_back(test.name);
  return names;
}

std::string time_plot(const ReportModel &model) {
  // The fields are set by position: the empty list is the series, filled below, and after it come
  // the tests' names, the limit and the limit's label.
  Plot plot{"Each solution's time per test",
            "test",
            "CPU time (s)",
            {},
            test_names(model),
            model.run->time_limit,
            "time limit " + seconds_text(model.run->time_limit) + " s"};
  for (std::size_t s = 0; s < model.submissions.size(); ++s) {
    const SubmissionColumn &submission = model.submissions[s];
    const std::string &name = submission.run.name;
    // From the ninth submission on the colours repeat, so two series can share one; the name is
    // what tells them apart.
    PlotSeries series{name, series_colours[s % 8], {}, true};
    // Tests count from 1 along the axis. A test that was not run adds no point but keeps its
    // number, so the points after it stay at their own tests.
    for (std::size_t row = 0; row < model.tests.size(); ++row)
      if (const std::optional<RunCell> &cell = submission.cells[row])
        series.points.push_back({static_cast<double>(row + 1), cell->cpu_seconds,
                                 name + " on " + model.tests[row].name + ": " + cell->verdict +
                                     " " + seconds_text(cell->cpu_seconds) + " s"});
    plot.series.push_back(std::move(series));
  }
  return svg_plot(plot);
}

std::string size_plot(const ReportModel &model) {
  // main_accepted must not be -1 here, since the cast would turn it into a huge index; report_page
  // checks this before the call.
  const SubmissionColumn &main = model.submissions[static_cast<std::size_t>(model.main_accepted)];
  const std::string &name = main.run.name;
  Plot plot{"Test size against " + name + "'s time",
            "size: n + m + t",
            "CPU time of " + name + " (s)",
            {},
            {},
            std::nullopt,
            ""};
  PlotSeries series{name, series_colours[0], {}, false};
  for (std::size_t row = 0; row < model.tests.size(); ++row) {
    const std::optional<RunCell> &cell = main.cells[row];
    if (!cell) continue;
    const std::vector<std::optional<double>> &f = model.tests[row].figures;
    // Positions 0, 1 and 2 are n, m and t in figure_names. A test with n = 10, m = 5 and t = 1 is
    // placed at 16.
    const double size = f[0].value_or(0) + f[1].value_or(0) + f[2].value_or(0);
    series.points.push_back({size, cell->cpu_seconds,
                             model.tests[row].name + ": size " + figure_text(size) + ", " +
                                 seconds_text(cell->cpu_seconds) + " s"});
  }
  plot.series.push_back(std::move(series));
  return svg_plot(plot);
}

std::string segments_plot(const ReportModel &model) {
  // The column is found by its heading, so figure_names may be reordered, but "seg mean" must stay
  // in it: were it not found, the index would be one past the last figure.
  const auto column = static_cast<std::size_t>(
      std::find(figure_names.begin(), figure_names.end(), "seg mean") - figure_names.begin());
  std::vector<double> values;
  std::vector<std::string> labels;
  // A test without this figure is left out of both lists together, so each value keeps the label
  // at its own index.
  for (const TestRow &test : model.tests)
    if (test.figures[column]) {
      values.push_back(*test.figures[column]);
      labels.push_back(test.name);
    }
  return svg_distribution("Chain segments per operation (mean), across tests",
                          "segments per operation", values, labels, 12);
}

std::string pictures(const ReportModel &model) {
  if (model.pictures.empty()) return "";
  std::string html = "<h2 id=\"pictures\">Pictures of the small tests</h2>\n";
  // Going through the tests, not the map, puts the pictures in the order of the table. A picture
  // goes in unescaped because it is an <svg> element to be drawn.
  for (const TestRow &test : model.tests) {
    const auto found = model.pictures.find(test.name);
    if (found == model.pictures.end()) continue;
    html += "<details class=\"picture\"><summary>test " + escape_html(test.name) + ": " +
            escape_html(test.source) + "</summary>\n" + found->second + "</details>\n";
  }
  return html;
}

}  // namespace

std::string report_page(const ReportModel &model) {
  std::size_t samples = 0, duplicates = 0;
  for (const TestRow &test : model.tests) {
    // A bool adds 0 or 1. Only the later copies count as duplicates, so three tests with one input
    // give 2.
    samples += test.sample;
    duplicates += !test.duplicate_of.empty();
  }
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      escape_html(model.title) + "</title>\n<style>" + style + "</style></head>\n<body>\n<h1>" +
      escape_html(model.title) + "</h1>\n<p>" + counted(model.tests.size(), "test", "tests") +
      ", " + counted(samples, "sample", "samples") + ", " +
      counted(duplicates, "duplicate", "duplicates");
  if (model.run)
    html += "; " + counted(model.submissions.size(), "submission", "submissions") + " run";
  html += ". Each bar is the figure against the largest in the set.</p>\n" + tests_table(model);
  if (model.run) html += solutions_table(model);
  html += "<h2 id=\"plots\">Plots</h2>\n";
  if (model.run && !model.submissions.empty()) html += time_plot(model);
  // No separate check of the run is needed: main_accepted leaves -1 only when a run has a
  // submission expected to be OK.
  if (model.main_accepted >= 0) html += size_plot(model);
  // These two need only the tests, so they are also drawn for a report without results.
  html += segments_plot(model) + pictures(model);
  return html + "</body></html>\n";
}
