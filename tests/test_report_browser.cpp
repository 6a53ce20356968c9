// The report opened in a real browser, headless Chromium: the page loads with no console error,
// every test and submission is on it, and every plot is well-formed SVG with every point drawn;
// a screenshot of it is kept (examples/report.png is one), and it prints. Skipped where Chromium is
// missing. A few browser starts of about a second each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support.h"
#include "tools/common/checked_file.h"
#include "tools/common/json_bytes.h"

namespace fs = std::filesystem;

namespace {

const std::string chromium = "/usr/bin/chromium";

// A browser of its own for each page: a fresh profile, nothing fetched or synced behind the
// page's back, and no sandbox as root, where Chromium refuses to start with one.
ProcessRun open_in_browser(const ScratchDirectory &directory, const std::string &page,
                           const std::vector<std::string> &what) {
  static int profiles = 0;
  const std::string profile = directory / ("profile" + std::to_string(++profiles));
  std::vector<std::string> arguments = {"120",
                                        chromium,
                                        "--headless",
                                        "--disable-gpu",
                                        "--disable-quic",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--user-data-dir=" + profile,
                                        "--enable-logging=stderr",
                                        "--v=0"};
  if (geteuid() == 0) arguments.push_back("--no-sandbox");
  arguments.insert(arguments.end(), what.begin(), what.end());
  arguments.push_back("file://" + directory / page);
  return run_program("/usr/bin/timeout", arguments, directory.path());
}

// The lines of the browser's log that tell of the page's console: an error, or an exception
// no script caught.
std::string console_errors(const std::string &log) {
  std::string found;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    if (line.find("CONSOLE") != std::string::npos || line.find("Uncaught") != std::string::npos)
      found += line + "\n";
    start = end + 1;
  }
  return found;
}

// Whether the markup's elements are closed in order, each one, with quoted attributes read
// whole: the test of well-formed XML that matters for a drawing the browser serialized back.
bool well_formed(const std::string &markup) {
  std::vector<std::string> open;
  for (std::size_t at = markup.find('<'); at != std::string::npos; at = markup.find('<', at)) {
    const bool closing = markup.compare(at + 1, 1, "/") == 0;
    std::size_t end = at + 1;
    char quote = 0;
    for (; end < markup.size() && (quote != 0 || markup[end] != '>'); ++end)
      if (quote == 0 && (markup[end] == '"' || markup[end] == '\''))
        quote = markup[end];
      else if (markup[end] == quote)
        quote = 0;
    if (end == markup.size()) return false;
    const std::string tag = markup.substr(at + 1, end - at - 1);
    const std::string name = tag.substr(closing, tag.find_first_of(" \t\n/", closing) - closing);
    if (closing) {
      if (open.empty() || open.back() != name) return false;
      open.pop_back();
    } else if (tag.back() != '/') {
      open.push_back(name);
    }
    at = end;
  }
  return open.empty();
}

std::size_t occurrences(const std::string &text, const std::string &what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

class ReportBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(chromium.c_str(), X_OK) != 0) GTEST_SKIP() << "chromium is not installed: skipped";
  }
  ScratchDirectory directory;
};

// A page that throws is caught: the check of the log is not blind.
TEST_F(ReportBrowser, SeesAConsoleError) {
  directory.write("broken.html", "<!DOCTYPE html><p>x</p><script>no_such_function();</script>");
  const ProcessRun run = open_in_browser(directory, "broken.html", {"--dump-dom"});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_NE(console_errors(run.error), "") << run.error;
}

TEST_F(ReportBrowser, ShowsEveryTestSubmissionAndPoint) {
  fs::copy_file(REPORT_FIXTURES "/plan.txt", directory / "plan.txt");
  fs::copy_file(EXAMPLE_PATH, directory / "worked.in");
  const auto testset = [&](const std::vector<std::string> &arguments) {
    const ProcessRun run = run_program(TESTSET_PATH, arguments, directory.path());
    ASSERT_EQ(run.status, 0) << run.error;
  };
  testset({"build", "plan.txt", "tests"});
  testset({"report", "--results=" REPORT_FIXTURES "/run.json", "tests", "-o", "report.html"});

  const ProcessRun dom = open_in_browser(directory, "report.html", {"--dump-dom"});
  ASSERT_EQ(dom.status, 0) << dom.error;
  EXPECT_EQ(console_errors(dom.error), "");

  const Json results = parse_json(read_whole_file(REPORT_FIXTURES "/run.json"));
  const Json manifest = parse_json(directory.read("tests/tests.json"));
  std::size_t tests = 0, cells = 0;
  for (const Json &test : manifest.at("tests")) {
    ++tests;
    EXPECT_NE(dom.out.find("<tr data-test=\"" + test.at("name").get<std::string>() + "\""),
              std::string::npos)
        << test.at("name").get<std::string>();
  }
  for (const Json &submission : results.at("submissions")) {
    cells += submission.at("runs").size();
    EXPECT_NE(dom.out.find("data-submission=\"" + submission.at("name").get<std::string>() + "\""),
              std::string::npos)
        << submission.at("name").get<std::string>();
  }
  ASSERT_EQ(tests, 6u);

  // Each solution's time per test, the size against the main solution's time, and the
  // distribution of segments: every run, and then every test, one point.
  const std::regex plot_start("<svg class=\"plot\" data-plot=\"[a-z]+\" data-points=\"([0-9]+)\"");
  std::vector<std::size_t> drawn;
  for (std::sregex_iterator match(dom.out.begin(), dom.out.end(), plot_start), end; match != end;
       ++match) {
    const std::size_t start = static_cast<std::size_t>(match->position());
    const std::size_t stop = dom.out.find("</svg>", start);
    ASSERT_NE(stop, std::string::npos);
    const std::string svg = dom.out.substr(start, stop + 6 - start);
    EXPECT_TRUE(well_formed(svg)) << svg;
    EXPECT_EQ(occurrences(svg, "<circle class=\"point\""), std::stoul((*match)[1].str()));
    drawn.push_back(std::stoul((*match)[1].str()));
  }
  EXPECT_EQ(drawn, (std::vector<std::size_t>{cells, tests, tests}));
  // The four tests of at most 30 vertices have a picture each, folded away.
  EXPECT_EQ(occurrences(dom.out, "<details class=\"picture\">"), 4u);
  EXPECT_EQ(occurrences(dom.out, "<details class=\"picture\" open"), 0u);
  // The pictures' own ids stay unique on the page.
  const std::regex id(" id=\"([^\"]*)\"");
  std::set<std::string> ids;
  for (std::sregex_iterator match(dom.out.begin(), dom.out.end(), id), end; match != end; ++match)
    EXPECT_TRUE(ids.insert((*match)[1].str()).second) << (*match)[1].str();

  const ProcessRun shot = open_in_browser(
      directory, "report.html",
      {"--screenshot=" + directory / "report.png", "--window-size=1000,1500", "--hide-scrollbars"});
  ASSERT_EQ(shot.status, 0) << shot.error;
  EXPECT_EQ(console_errors(shot.error), "");
  const std::string png = directory.read("report.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // IHDR's width, big-endian at byte 16: the window's.
  EXPECT_EQ(png.substr(16, 4), std::string("\0\0\x03\xe8", 4));
  fs::copy_file(directory / "report.png", REPORT_SCREENSHOT, fs::copy_options::overwrite_existing);

  // And it prints: the browser lays it out on pages.
  const ProcessRun print =
      open_in_browser(directory, "report.html",
                      {"--print-to-pdf=" + directory / "report.pdf", "--no-pdf-header-footer"});
  ASSERT_EQ(print.status, 0) << print.error;
  EXPECT_EQ(console_errors(print.error), "");
  EXPECT_EQ(directory.read("report.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
