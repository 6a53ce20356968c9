// validate --dot: every picture Graphviz renders is well-formed SVG that holds each vertex once,
// each edge once and exactly the edges outside the tree dashed; an operation's path is thick,
// with the values just before it; chains that meet differ in colour; random cases of 50 and
// 500 vertices render; an instance too large to draw, or an operation that is not there, is
// refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

// The path of Graphviz's dot on the PATH, or "" when it is not installed.
std::string find_dot() {
  const char *path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((folder + "/dot").c_str(), X_OK) == 0) return folder + "/dot";
  return "";
}

// The validator's picture of `instance`, drawn with `options` on standard output, run in
// `directory`.
ProcessRun picture(std::vector<std::string> options, const std::string &instance,
                   const std::string &directory) {
  options.insert(options.begin(), "--dot");
  options.push_back("-");
  return run_program(VALIDATOR_PATH, options, directory, instance);
}

// Whether every element of `xml` is closed in order, after a prolog of declarations and
// comments, with one root element.
bool well_formed(const std::string &xml) {
  std::vector<std::string> open;
  int roots = 0;
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at)) {
    const char *closing = xml.compare(at, 4, "<!--") == 0 ? "-->"
                          : xml.compare(at, 2, "<?") == 0 ? "?>"
                                                          : ">";
    const std::size_t end = xml.find(closing, at);
    if (end == std::string::npos) return false;
    const std::string tag = xml.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag[0] == '!' || tag[0] == '?') continue;
    const std::string name =
        tag.substr(tag[0] == '/', tag.find_first_of(" \n/", 1) - (tag[0] == '/'));
    if (tag[0] == '/') {
      if (open.empty() || open.back() != name) return false;
      open.pop_back();
    } else if (tag.back() != '/') {
      roots += open.empty();
      open.push_back(name);
    }
  }
  return open.empty() && roots == 1;
}

std::size_t count(const std::string &text, const std::string &what) {
  std::size_t found = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++found;
  return found;
}

// The titles of the SVG's node groups, which Graphviz names after the vertices.
std::multiset<std::string> node_titles(const std::string &svg) {
  std::multiset<std::string> titles;
  const std::string node = "class=\"node\">\n<title>";
  for (std::size_t at = svg.find(node); at != std::string::npos; at = svg.find(node, at + 1)) {
    const std::size_t start = at + node.size();
    titles.insert(svg.substr(start, svg.find('<', start) - start));
  }
  return titles;
}

TEST(Picture, RendersEveryVertexAndEdge) {
  const std::string dot = find_dot();
  if (dot.empty()) GTEST_SKIP() << "Graphviz's dot is not installed";
  const struct {
    const char *name;
    std::string instance;
    std::vector<std::string> options;
    std::size_t n, m, thick;  // thick: the path's edges
  } cases[] = {
      {"a small generated instance, no operation",
       generate("--n=3 --m=3 --t=2 --seed=1"),
       {},
       3,
       3,
       0},
      {"the worked example's first operation",
       "3 3 2\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 3 1\n2 2 -4\n",
       {"--op=1"},
       3,
       3,
       2},
      {"an operation on one vertex",
       "3 3 2\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 3 1\n2 2 -4\n",
       {"--op=2"},
       3,
       3,
       0},
      {"chains with self-loops and parallel edges",
       generate("--n=60 --m=90 --t=4 --shape=chains --ties"),
       {"--op=4"},
       60,
       90,
       std::string::npos},
      {"one vertex", "1 2 0\n-5\n1 1 3\n1 1 2\n", {}, 1, 2, 0},
      {"the most vertices drawn", generate("--n=500 --m=520 --t=0"), {}, 500, 520, 0},
  };
  for (const auto &c : cases) {
    ScratchDirectory directory;
    const ProcessRun drawn = picture(c.options, c.instance, directory.path());
    ASSERT_EQ(drawn.status, 0) << c.name << ": " << drawn.error;
    const ProcessRun svg = run_program(dot, {"-Tsvg"}, directory.path(), drawn.out);
    ASSERT_EQ(svg.status, 0) << c.name << ": " << svg.error;
    EXPECT_TRUE(well_formed(svg.out)) << c.name;
    std::multiset<std::string> vertices;
    for (std::size_t x = 1; x <= c.n; ++x) vertices.insert(std::to_string(x));
    EXPECT_EQ(node_titles(svg.out), vertices) << c.name;
    EXPECT_EQ(count(svg.out, "class=\"edge\""), c.m) << c.name;
    EXPECT_EQ(count(svg.out, "stroke-dasharray"), c.m - (c.n - 1)) << c.name;
    if (c.thick != std::string::npos) {
      EXPECT_EQ(count(svg.out, "stroke-width=\"5\""), c.thick) << c.name;
    }
  }
}

// The attribute `key` of a line of dot ("color" of `  3 [..., color="#1f77b4"]`), or "".
std::string attribute(const std::string &line, const std::string &key) {
  const std::string start = " " + key + "=\"";
  const std::size_t at = line.find(start);
  if (at == std::string::npos) return "";
  return line.substr(at + start.size(), line.find('"', at + start.size()) - at - start.size());
}

// Random cases of 50 and 500 vertices, with ties or without, an operation drawn or none: dot
// renders each, and a light tree edge (black) always joins vertices of different colours, a
// heavy one vertices of its own colour.
TEST(Picture, RandomCasesRenderAndChainsThatMeetDiffer) {
  const std::string dot = find_dot();
  if (dot.empty()) GTEST_SKIP() << "Graphviz's dot is not installed";
  for (const int n : {50, 500})
    for (int seed = 1; seed <= 6; ++seed) {
      const std::string instance =
          generate("--n=" + std::to_string(n) + " --t=6 --seed=" + std::to_string(seed) +
                   (seed % 2 == 0 ? " --ties" : ""));
      const std::string name = std::to_string(n) + " vertices, seed " + std::to_string(seed);
      ScratchDirectory directory;
      std::vector<std::string> arguments = {"--dot", "-"};
      if (seed % 3 != 0) arguments.insert(arguments.begin() + 1, "--op=" + std::to_string(seed));
      const ProcessRun drawn = run_program(VALIDATOR_PATH, arguments, directory.path(), instance);
      ASSERT_EQ(drawn.status, 0) << name << ": " << drawn.error;
      const ProcessRun svg = run_program(dot, {"-Tsvg"}, directory.path(), drawn.out);
      EXPECT_EQ(svg.status, 0) << name << ": " << svg.error;
      EXPECT_TRUE(well_formed(svg.out)) << name;
      std::map<std::string, std::string> colour;  // of each vertex
      std::istringstream lines(drawn.out);
      for (std::string line; std::getline(lines, line);) {
        const std::size_t joint = line.find(" -- ");
        if (line.find(" [label=") == std::string::npos) continue;
        if (joint == std::string::npos) {
          colour[line.substr(2, line.find(' ', 2) - 2)] = attribute(line, "color");
          continue;
        }
        if (line.find("style=dashed") != std::string::npos) continue;
        const std::string parent = line.substr(2, joint - 2);
        const std::string child = line.substr(joint + 4, line.find(' ', joint + 4) - joint - 4);
        const std::string edge = attribute(line, "color");
        if (edge == "black") {
          EXPECT_NE(colour[parent], colour[child]) << name << ": " << line;
        } else if (edge != "#ff00ff") {
          EXPECT_EQ(colour[parent], edge) << name << ": " << line;
          EXPECT_EQ(colour[child], edge) << name << ": " << line;
        }
      }
    }
}

// The values drawn are those just before the operation marked, the title says so and lists
// the operations before it; with no operation it says the values are as read; a tie's two
// swappable edges are marked.
TEST(Picture, TitlesValuesAndTies) {
  const std::string worked = "3 3 2\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 3 1\n2 2 -4\n";
  const struct {
    const char *name;
    std::vector<std::string> options;
    std::string instance;
    std::vector<std::string> shown;
  } cases[] = {
      {"values before the second operation",
       {"--op=2"},
       worked,
       {"label=\"values just before operation 2: 2 2 -4 (adds -4 along the thick path)\\l"
        "after operations:\\l  1: 1 3 1\\l\"",
        "1 [label=\"1\\nvalue 2\\nroot\"", "2 [label=\"2\\nvalue 3\"", "3 [label=\"3\\nvalue 4\""}},
      {"values as read",
       {},
       worked,
       {"label=\"values as read, before any operation\"", "2 [label=\"2\\nvalue 2\""}},
      {"a triangle of ties",
       {},
       "3 3 0\n0 0 0\n1 2 1\n2 3 1\n1 3 1\n",
       {"label=\"1 (tie: may swap)\""}},
  };
  for (const auto &c : cases) {
    ScratchDirectory directory;
    const ProcessRun drawn = picture(c.options, c.instance, directory.path());
    ASSERT_EQ(drawn.status, 0) << c.name << ": " << drawn.error;
    for (const std::string &text : c.shown)
      EXPECT_NE(drawn.out.find(text), std::string::npos) << c.name << ": " << text << "\n"
                                                         << drawn.out;
  }
  ScratchDirectory directory;
  const ProcessRun tie = picture({}, cases[2].instance, directory.path());
  EXPECT_EQ(count(tie.out, "(tie: may swap)"), 2u) << tie.out;
}

TEST(Picture, RefusesWhatItCannotDraw) {
  const std::string worked = "3 3 2\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 3 1\n2 2 -4\n";
  const struct {
    const char *name;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string error;
  } cases[] = {
      {"too many vertices",
       {"--dot", "-"},
       generate("--n=501 --t=0"),
       1,
       "standard input: n = 501 is above 500, the most vertices --dot draws\n"},
      {"no such operation",
       {"--dot", "--op=3", "-"},
       worked,
       3,
       "validate: --op=3 names no operation: the instance has 2 (see 'validate --help')\n"},
      {"--op alone",
       {"--op=1", "-"},
       worked,
       3,
       "validate: --op marks an operation in a picture and needs --dot (see 'validate --help')\n"},
      {"--dot with --json",
       {"--dot", "--json", "-"},
       worked,
       3,
       "validate: --dot and --json both write standard output; give one (see 'validate --help')\n"},
      {"an invalid instance",
       {"--dot", "-"},
       worked + "x",
       1,
       "standard input: line 8, column 1: expected the end of the input, found 'x'\n"},
  };
  for (const auto &c : cases) {
    ScratchDirectory directory;
    const ProcessRun run = run_program(VALIDATOR_PATH, c.arguments, directory.path(), c.input);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.error, c.error) << c.name;
  }
}

}  // namespace
