// The drawing's coordinates are fixed (a 640-wide viewBox); CSS scales the whole to the page.
#include "tools/testset/report/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/testset/report/html.h"

namespace {

// Builds SVG text for two kinds of chart by appending to one string. Both public functions first
// find the range of the data, turn it into an Axis, then write the root with svg_open, the frame
// with axes and the marks last, so that the marks are painted over the grid. Axis::at maps data to
// drawing units, and a y axis is given its bottom edge before its top one, so larger values land
// higher up. The plot area runs from 64 to 624 across and from 32 to 264 down.
constexpr double width = 640, plot_height = 320, left = 64, right = 16, top = 32, bottom = 56;
constexpr double legend_row = 16;

// Seven significant digits without trailing zeros: 64 gives "64", while 12345678 gives
// "1.234568e+07". The longest such text fits the 32 bytes.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most about six parts.
double tick_step(double span) {
  // Written as a negation so that a NaN span takes this way out too, before the logarithm below.
  if (!(span > 0)) return 1;
  // Dividing by 6 first puts span / power between 6 and 60. For a span of 10 the power is 1:
  // factor 1 would give 10 parts, factor 2 gives 5, so the step is 2.
  const double power = std::pow(10.0, std::floor(std::log10(span / 6)));
  for (const double factor : {1.0, 2.0, 5.0})
    if (span / (power * factor) <= 6) return power * factor;
  // Reached when even factor 5 leaves more than six parts: a span of 50 has power 1 and 50 / 5 =
  // 10, so the step becomes 10.
  return power * 10;
}

struct Axis {
  double low = 0, high = 1;
  // Linear, and `to` may be smaller than `from`, which is how y values are flipped. Needs `high`
  // to differ from `low`.
  double at(double value, double from, double to) const {
    return from + (value - low) / (high - low) * (to - from);
  }
};

// From `low` to `high` rounded up to a whole tick, so that the top tick frames the points.
Axis axis_over(double low, double high) {
  // An empty or reversed range becomes one unit wide, so that Axis::at has something to divide by.
  if (!(high > low)) high = low + 1;
  const double step = tick_step(high - low);
  // From 0 to 47 the step is 10, and 4.7 steps round up to 5, which puts the top at 50. The 1e-9
  // keeps a quotient that rounding left just above a whole number from adding an empty step.
  return {low, low + std::ceil((high - low) / step - 1e-9) * step};
}

// `legend_rows` rows under the plot hold the series' names.
std::string svg_open(const std::string &kind, const std::string &title, std::size_t points,
                     int legend_rows) {
  // The height grows by 16 for each legend row, so two rows make the viewBox 352 high.
  return "<svg class=\"plot\" data-plot=\"" + kind + "\" data-points=\"" + std::to_string(points) +
         "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + number(width) + " " +
         number(plot_height + legend_rows * legend_row) + "\" role=\"img\" aria-label=\"" +
         escape_html(title) + "\">\n<text class=\"title\" x=\"" + number(left) + "\" y=\"18\">" +
         escape_html(title) + "</text>\n";
}

// The frame, the ticks of both axes and their labels.
// A count's axis (`counting`) is ticked at whole numbers only.
std::string axes(const Axis &x, const Axis &y, const std::string &x_label,
                 const std::string &y_label, const std::vector<std::string> &x_names,
                 bool counting) {
  const double x0 = left, x1 = width - right, y0 = plot_height - bottom, y1 = top;
  std::string svg = "<path class=\"axis\" d=\"M" + number(x0) + " " + number(y1) + "V" +
                    number(y0) + "H" + number(x1) + "\"/>\n";
  // For a tallest stack of 3 tick_step gives 0.5, which is raised to 1 here.
  const double y_step =
      counting ? std::max(1.0, std::ceil(tick_step(y.high - y.low))) : tick_step(y.high - y.low);
  // The small allowance keeps the last tick when repeated adding has carried `v` slightly past
  // `high`.
  for (double v = y.low; v <= y.high + y_step / 1e6; v += y_step) {
    const double at = y.at(v, y0, y1);
    svg += "<path class=\"grid\" d=\"M" + number(x0) + " " + number(at) + "H" + number(x1) +
           "\"/><text class=\"tick\" x=\"" + number(x0 - 6) + "\" y=\"" + number(at + 4) +
           "\" text-anchor=\"end\">" + number(v) + "</text>\n";
  }
  // Named places show every name while they fit, else every k-th.
  const double x_step = x_names.empty() ? tick_step(x.high - x.low)
                                        : std::ceil(static_cast<double>(x_names.size()) / 16);
  // Names start at place 1. With 40 of them the step is ceil(40 / 16) = 3, so places 1, 4, 7 and
  // so on up to 40 are labelled; up to 16 names are all shown.
  for (double v = x_names.empty() ? x.low : 1; v <= x.high + x_step / 1e6; v += x_step) {
    const std::size_t place = static_cast<std::size_t>(v);
    // The axis can reach beyond the last name when a point lies there; such a tick gets an empty
    // label instead of an index past the end.
    const std::string name =
        x_names.empty() ? number(v) : (place <= x_names.size() ? x_names[place - 1] : "");
    svg += "<text class=\"tick\" x=\"" + number(x.at(v, x0, x1)) + "\" y=\"" + number(y0 + 16) +
           "\" text-anchor=\"middle\">" + escape_html(name) + "</text>\n";
  }
  svg += "<text class=\"label\" x=\"" + number((x0 + x1) / 2) + "\" y=\"" +
         number(plot_height - 12) + "\" text-anchor=\"middle\">" + escape_html(x_label) +
         "</text>\n";
  svg += "<text class=\"label\" transform=\"translate(16 " + number((y0 + y1) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + escape_html(y_label) + "</text>\n";
  return svg;
}

// `cx` and `cy` are already in drawing units. Browsers show the nested title as the circle's
// tooltip.
std::string point(double cx, double cy, const std::string &colour, const std::string &label) {
  return "<circle class=\"point\" cx=\"" + number(cx) + "\" cy=\"" + number(cy) +
         "\" r=\"4\" fill=\"" + escape_html(colour) + "\"><title>" + escape_html(label) +
         "</title></circle>\n";
}

}  // namespace

std::string svg_plot(const Plot &plot) {
  std::size_t count = 0;
  // With names the range starts as 1 to their number, so places without points still get room.
  // Without names the low end is 0 unless a point lies below it, and the high end is set by the
  // points alone.
  double x_low = plot.x_names.empty() ? 0 : 1,
         x_high = plot.x_names.empty() ? -HUGE_VAL : static_cast<double>(plot.x_names.size());
  // Starting from the limit keeps its line inside the frame even when all points lie far below it.
  double y_high = plot.limit.value_or(0);
  for (const PlotSeries &series : plot.series)
    for (const PlotPoint &p : series.points) {
      ++count;
      x_low = std::min(x_low, p.x);
      x_high = std::max(x_high, p.x);
      y_high = std::max(y_high, p.y);
    }
  if (count == 0 && plot.x_names.empty()) x_high = 0;
  // Names laid out in rows under the plot, as many to a row as fit.
  std::vector<std::pair<double, int>> legend_places;
  int legend_rows = 0;
  // Starting at the full width makes the first name overflow, which opens row 0 by the same branch
  // as later rows.
  double legend_x = width;
  if (plot.series.size() > 1)
    for (const PlotSeries &series : plot.series) {
      // An estimate, 24 units for the swatch and gaps plus 6.5 per byte of the name. Ten bytes
      // take 89, so six such names fit between 64 and 624 and the seventh starts a new row.
      const double wide = 24 + 6.5 * static_cast<double>(series.name.size());
      if (legend_x + wide > width - right) {
        legend_x = left;
        ++legend_rows;
      }
      legend_places.push_back({legend_x, legend_rows - 1});
      legend_x += wide;
    }
  const Axis x = plot.x_names.empty() ? axis_over(x_low, x_high) : Axis{x_low, x_high},
             y = axis_over(0, y_high);
  const double x0 = left, x1 = width - right, y0 = plot_height - bottom, y1 = top;
  std::string svg = svg_open("points", plot.title, count, legend_rows) +
                    axes(x, y, plot.x_label, plot.y_label, plot.x_names, false);
  if (plot.limit) {
    const double at = y.at(*plot.limit, y0, y1);
    svg += "<path class=\"limit\" d=\"M" + number(x0) + " " + number(at) + "H" + number(x1) +
           "\"/><text class=\"tick\" x=\"" + number(x1) + "\" y=\"" + number(at - 4) +
           "\" text-anchor=\"end\">" + escape_html(plot.limit_label) + "</text>\n";
  }
  for (std::size_t s = 0; s < plot.series.size(); ++s) {
    const PlotSeries &series = plot.series[s];
    // Drawn before the series' circles, so that they cover the line. A single point has nothing to
    // join.
    if (series.joined && series.points.size() > 1) {
      std::string path;
      for (const PlotPoint &p : series.points)
        path += (path.empty() ? "M" : "L") + number(x.at(p.x, x0, x1)) + " " +
                number(y.at(p.y, y0, y1));
      svg += "<path class=\"line\" stroke=\"" + escape_html(series.colour) + "\" d=\"" + path +
             "\"/>\n";
    }
    for (const PlotPoint &p : series.points)
      svg += point(x.at(p.x, x0, x1), y.at(p.y, y0, y1), series.colour, p.label);
    // A plot of one series has no places and so no legend; otherwise the places run parallel to
    // the series.
    if (s < legend_places.size()) {
      const auto [at, row] = legend_places[s];
      const double base = plot_height + row * legend_row;
      svg += "<rect x=\"" + number(at) + "\" y=\"" + number(base) +
             "\" width=\"10\" height=\"10\" fill=\"" + escape_html(series.colour) +
             "\"/><text class=\"tick\" x=\"" + number(at + 14) + "\" y=\"" + number(base + 9) +
             "\">" + escape_html(series.name) + "</text>\n";
    }
  }
  return svg + "</svg>\n";
}

std::string svg_distribution(const std::string &title, const std::string &x_label,
                             const std::vector<double> &values,
                             const std::vector<std::string> &labels, int bins) {
  // The axis starts at 0 rather than at the smallest value. `bins` must be at least 1, and
  // `labels` needs an entry for each value.
  double low = 0, high = 0;
  for (const double v : values) high = std::max(high, v);
  const Axis x = axis_over(low, high);
  const double bin_width = (x.high - x.low) / bins;
  std::vector<int> stacked(static_cast<std::size_t>(bins), 0);
  std::vector<std::pair<int, int>> places;  // each value's bin and height in it
  for (const double v : values) {
    // A value equal to the axis's top would fall one past the last bin: with a top of 5 and 10
    // bins, 5 / 0.5 = 10 is brought back to 9.
    const int bin = std::min(bins - 1, static_cast<int>((v - x.low) / bin_width));
    // The count before the increment is the value's own height, so the first in a bin gets 0.
    places.push_back({bin, stacked[static_cast<std::size_t>(bin)]++});
  }
  const int tallest = std::max(1, *std::max_element(stacked.begin(), stacked.end()));
  const Axis y = axis_over(0, tallest);
  const double x0 = left, x1 = width - right, y0 = plot_height - bottom, y1 = top;
  std::string svg =
      svg_open("distribution", title, values.size(), 0) + axes(x, y, x_label, "tests", {}, true);
  // A dot's diameter is its share of the height, at most the bin's width.
  const double step = std::min((y0 - y1) / y.high, (x1 - x0) / bins);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The half puts the dot in the middle of its bin, not at its left edge.
    const double cx = x.at(x.low + (places[i].first + 0.5) * bin_width, x0, x1);
    const double cy = y0 - (places[i].second + 0.5) * step;
    // A diameter of 0.84 of the step leaves a gap between neighbours. Below a step of about 3.6
    // the radius stays at 1.5, so that crowded dots remain visible but overlap.
    svg += "<circle class=\"point\" cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\" r=\"" +
           number(std::clamp(step * 0.42, 1.5, 7.0)) + "\" fill=\"#1f77b4\"><title>" +
           escape_html(labels[i] + ": " + number(values[i])) + "</title></circle>\n";
  }
  return svg + "</svg>\n";
}
