// Plots drawn as inline SVG by the report itself, no script: points over two axes, and the
// distribution of one figure as a stack of dots per bin. Linear in the points. Every point is
// one <circle class="point">, and each plot's root says how many it holds (data-points), so
// that a reader, or a test, can tell that none was left out.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct PlotPoint {
  double x = 0, y = 0;
  std::string label;  // shown as the point's tooltip
};

struct PlotSeries {
  std::string name;
  std::string colour;  // a CSS colour
  std::vector<PlotPoint> points;
  bool joined = false;  // a line through the points, in order
};

struct Plot {
  std::string title, x_label, y_label;
  std::vector<PlotSeries> series;
  // Names for the x axis's whole numbers 1, 2, ...: the tests, when x is a test's place.
  std::vector<std::string> x_names;
  std::optional<double> limit;  // a dashed line across, such as the time limit
  std::string limit_label;
};

// The plot as one <svg> element that scales to its container's width.
std::string svg_plot(const Plot &plot);

// The distribution of `values` (one per test, named by `labels`) over `bins` equal bins, each
// value a dot stacked in its bin.
std::string svg_distribution(const std::string &title, const std::string &x_label,
                             const std::vector<double> &values,
                             const std::vector<std::string> &labels, int bins);
