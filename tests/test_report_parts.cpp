// The report page's parts, in-process: escaping, the plots' points and their count, the model
// drawn from records and a run (duplicates, the main accepted solution, the extremes), and the
// results file refused whole when it is not of its form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/fail.h"
#include "tests/support.h"
#include "tools/testset/report/html.h"
#include "tools/testset/report/model.h"
#include "tools/testset/report/page.h"
#include "tools/testset/report/run_results.h"
#include "tools/testset/report/svg_plot.h"

namespace {

// The search resumes one character past each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t occurrences(const std::string &text, const std::string &what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// Three kinds of input are told apart: characters with a meaning in markup become entities, bytes
// that cannot stand as they are become visible backslash escapes, and valid UTF-8 is left alone.
TEST(ReportHtml, EscapesMarkupAndStrayBytes) {
  EXPECT_EQ(escape_html("<a href=\"x\">&'</a>"),
            "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
  // A stray byte and a line end in a file name stay visible and keep the page UTF-8.
  EXPECT_EQ(escape_html("file a\nb\xff.in"), "file a\\nb\\xff.in");
  // Here c3 a9 is a complete two-byte sequence, so it passes through unchanged, unlike the lone ff
  // above, which can occur nowhere in UTF-8.
  EXPECT_EQ(escape_html("\xc3\xa9t\xc3\xa9"), "\xc3\xa9t\xc3\xa9");
}

// Each plot is built from awkward data and the SVG text searched: the circles drawn and, for
// svg_plot, the number declared in data-points must both match the points put in, and no
// coordinate may come out as nan.
TEST(ReportPlots, DrawEveryPointAndSayHowMany) {
  // No series at all, a single point, a flat line at zero, and series of unequal length with an
  // empty one among them. The last case must draw 3 + 2 + 0 = 5 points.
  const struct {
    std::vector<std::vector<double>> series;  // y values at x = 1, 2, ...
    std::optional<double> limit;
  } cases[] = {{{}, std::nullopt},
               {{{0.5}}, 1.0},
               {{{0, 0, 0}}, std::nullopt},  // all zero: the axis still has a span
               {{{0.1, 2.5, 0.7}, {3, 3}, {}}, 2.0}};
  for (const auto &c : cases) {
    // The title carries a tag on purpose: finding it raw in the output below would mean that text
    // reaches the SVG unescaped.
    Plot plot{"title <b>", "x", "y", {}, {}, c.limit, "limit"};
    std::size_t points = 0;
    for (const std::vector<double> &ys : c.series) {
      PlotSeries series{"s&", "#123456", {}, true};
      for (std::size_t i = 0; i < ys.size(); ++i)
        series.points.push_back({static_cast<double>(i + 1), ys[i], "point"});
      points += ys.size();
      plot.series.push_back(series);
    }
    const std::string svg = svg_plot(plot);
    EXPECT_EQ(occurrences(svg, "<circle class=\"point\""), points);
    EXPECT_NE(svg.find("data-points=\"" + std::to_string(points) + "\""), std::string::npos);
    EXPECT_EQ(svg.find("<b>"), std::string::npos) << "the title is escaped";
    // The whole markup is searched, labels included, so the texts given to these plots must not
    // themselves contain "nan" or "inf".
    EXPECT_EQ(svg.find("nan"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("inf"), std::string::npos) << svg;
  }
  // The distribution gets no values, equal values, one far outlier and a range up to a million;
  // spans of zero are where a division could yield nan.
  for (const std::vector<double> &values :
       {std::vector<double>{}, {0, 0}, {1, 1, 1, 1, 9.5}, {2.5, 1e6, 3}}) {
    const std::string svg =
        svg_distribution("d", "x", values, std::vector<std::string>(values.size(), "t"), 12);
    // Equal values still get a circle each: the four ones and the 9.5 make five.
    EXPECT_EQ(occurrences(svg, "<circle class=\"point\""), values.size());
    EXPECT_EQ(svg.find("nan"), std::string::npos) << svg;
  }
}

// Builds a record whose expected figures can be read off its arguments: n, m, t and the largest
// segment all equal n, and one of its two bounds is reached, which the model shows as "1/2".
// Records given the same digest count as duplicates.
TestRecord record(const std::string &name, const std::string &digest, std::int64_t n) {
  TestRecord r;
  r.name = name;
  r.input_sha256 = digest;
  r.n = r.m = r.t = n;
  r.source = "gen --n=" + std::to_string(n);
  r.summary =
      parse_json("{\"tree_height\":3,\"segments\":{\"mean\":1.5,\"largest\":" + std::to_string(n) +
                 "},\"bounds\":[{\"reached\":true},{}]}");
  return r;
}

// The order is deliberate: the accepted submission is in the second column and lists test 02
// before 01, so code that takes the first column, or pairs runs with tests by position, gives
// wrong results. No submission ran test 03.
RunResults three_submissions() {
  RunResults run;
  run.time_limit = 1;
  run.suggested_time_limit = 0.8;
  run.submissions = {
      {"wrong_answer/w", "WA", true, {{"01", "WA", 0.3}, {"02", "OK", 0.1}}, {}, false},
      {"accepted/a", "OK", true, {{"02", "OK", 0.4}, {"01", "OK", 0.2}}, {}, false},
      {"time_limit_exceeded/t", "TLE", false, {{"01", "TLE", 1.25}}, 1.25, true},
  };
  return run;
}

// Tests 01 and 03 share the digest "aa", so the later one is marked as a duplicate of the earlier,
// which itself stays unmarked. The same model is then rendered, to check what the page says about
// it.
TEST(ReportModel, MarksDuplicatesAndFindsTheExtremes) {
  TestRecord warned = record("02", "bb", 40);
  warned.warnings = "unique,wrap";
  const ReportModel model = report_model(
      "t", {record("01", "aa", 10), warned, record("03", "aa", 5)}, three_submissions(), {});
  ASSERT_EQ(model.tests.size(), 3u);
  EXPECT_EQ(model.tests[1].warnings, (std::vector<std::string>{"unique", "wrap"}));
  EXPECT_TRUE(model.tests[0].warnings.empty());
  EXPECT_EQ(model.tests[0].duplicate_of, "");
  EXPECT_EQ(model.tests[2].duplicate_of, "01");
  EXPECT_EQ(model.tests[0].bounds, "1/2");
  // The largest of 10, 40 and 5, taken over all the tests; record() gives the largest segment the
  // same value.
  EXPECT_EQ(model.largest[0], 40);  // n
  EXPECT_EQ(model.largest[6], 40);  // seg max
  EXPECT_FALSE(model.tests[0].figures[4]) << "no chains given";
  EXPECT_EQ(model.main_accepted, 1) << "the first accepted one, not the first column";
  const SubmissionColumn &accepted = model.submissions[1];
  // The run's own order of tests is not the manifest's: cells follow the manifest.
  EXPECT_EQ(accepted.cells[0]->cpu_seconds, 0.2);
  EXPECT_EQ(accepted.cells[1]->cpu_seconds, 0.4);
  EXPECT_FALSE(accepted.cells[2]) << "test 03 was not run";
  EXPECT_EQ(*accepted.slowest_ok, 0.4);
  // Only runs with the verdict OK count: this submission's 0.3 belongs to a WA, which leaves 0.1.
  EXPECT_EQ(*model.submissions[0].slowest_ok, 0.1);
  // Its single run is a TLE, so there is no slowest OK run and the value stays empty rather than
  // zero.
  EXPECT_FALSE(model.submissions[2].slowest_ok);

  const std::string page = report_page(model);
  EXPECT_NE(page.find("duplicate of 01"), std::string::npos);
  EXPECT_NE(page.find("<td>not run</td>"), std::string::npos);
  EXPECT_NE(page.find("not held"), std::string::npos);
  // The run results set no slowest accepted run, so a dash is printed, although accepted cells
  // with times exist: the line does not work the figure out from them.
  EXPECT_NE(page.find("slowest accepted run -; suggested time limit 0.80 s"), std::string::npos);
  // The margin is told past the limit too, where the bar stops at its end.
  EXPECT_NE(page.find("1.25 s (125%) <span class=\"not-held\">passes under the suggested"),
            std::string::npos);
  EXPECT_NE(page.find("TLE</span> 1.25<span class=\"timebar\" style=\"width:100%\""),
            std::string::npos);
  EXPECT_EQ(occurrences(page, "<svg class=\"plot\""), 3u);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("http://"), page.find("http://www.w3.org/2000/svg")) << "no link out";
}

// With default run results there are no submissions, so of the three plots in the test above one
// is left, and the solutions section is dropped whole.
TEST(ReportModel, TestsAloneHaveOnlyTheirPlot) {
  const std::string page = report_page(report_model("t", {record("01", "aa", 1)}, {}, {}));
  EXPECT_EQ(occurrences(page, "<svg class=\"plot\""), 1u);
  EXPECT_EQ(page.find("id=\"solutions\""), std::string::npos);
}

// The fixture is what `testset run PROBLEM --json` keeps in PROBLEM/run.json.
TEST(ReportResults, ReadsTheRunsFileAndRefusesOtherForms) {
  const RunResults fixture = read_run_results(REPORT_FIXTURES "/run.json");
  EXPECT_EQ(fixture.time_limit, 1);
  EXPECT_EQ(*fixture.suggested_time_limit, 1.3);
  ASSERT_EQ(fixture.submissions.size(), 5u);
  EXPECT_EQ(fixture.submissions[0].expected, "OK");
  EXPECT_EQ(fixture.submissions[3].cells[5].verdict, "TLE");
  // This fastest timed-out run of 1 s lies under the suggested limit of 1.3 s, which agrees with
  // the flag checked next.
  EXPECT_EQ(*fixture.submissions[3].fastest_time_limit_exceeded, 1);
  EXPECT_TRUE(fixture.submissions[3].would_pass_suggested);
  EXPECT_FALSE(fixture.submissions[1].would_pass_suggested);

  // A smallest complete submission, kept for the accepted file at the end of the test.
  const std::string good_submission =
      "{\"name\":\"a\",\"expected\":\"OK\",\"held\":true,"
      "\"runs\":[{\"test\":\"01\",\"verdict\":\"OK\",\"seconds\":0.5}]}";
  // Each text fails in one way: not JSON, not an object, a member missing, a limit of zero, or a
  // member of the wrong type. The complaint is only a fragment that the message must contain.
  const struct {
    std::string text, complaint;
  } cases[] = {
      {"", "cannot be read as a run's results"},
      {"[]", "cannot be read as a run's results"},
      {"{\"submissions\":[]}", "time_limit"},
      {"{\"time_limit\":0,\"submissions\":[]}", "not above 0"},
      {"{\"time_limit\":1,\"suggested_time_limit\":\"1\",\"submissions\":[]}", "results"},
      {"{\"time_limit\":1,\"submissions\":[{\"name\":\"a\"}]}", "expected"},
      {"{\"time_limit\":1,\"would_pass_suggested\":[1],\"submissions\":[]}", "results"},
  };
  ScratchDirectory directory;
  for (const auto &c : cases) {
    directory.write("results.json", c.text);
    try {
      read_run_results(directory / "results.json");
      // Reached only when nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "read: " << c.text;
    } catch (const Refusal &refusal) {
      EXPECT_EQ(refusal.status, exit_file_error);
      EXPECT_NE(std::string(refusal.what()).find(c.complaint), std::string::npos) << refusal.what();
      // The message must also name the file, whatever was wrong inside it.
      EXPECT_NE(std::string(refusal.what()).find("results.json"), std::string::npos);
    }
  }
  // The members a run without accepted or slow submissions lacks may be missing.
  directory.write("results.json", "{\"time_limit\":2,\"submissions\":[" + good_submission + "]}");
  const RunResults run = read_run_results(directory / "results.json");
  EXPECT_EQ(run.time_limit, 2);
  // A missing member leaves its optional empty; it is not read as zero.
  EXPECT_FALSE(run.suggested_time_limit);
  ASSERT_EQ(run.submissions.size(), 1u);
  EXPECT_EQ(run.submissions[0].cells[0].cpu_seconds, 0.5);
  EXPECT_FALSE(run.submissions[0].fastest_time_limit_exceeded);
}

}  // namespace
