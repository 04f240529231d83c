/*
 * Builds the SVG as one growing string: summary_chart writes the header, the stylesheet and a
 * white background, then stacks one Chart per program, each given the y where its band begins. A
 * Chart appends to its own buffer in paint order: legend and axes first, then a bar and a range
 * line per test. Grid, bars and range lines all go through plot_y, which turns a fraction of the
 * axis height into a y, so the percent axis and the n axis share one grid.
 */
#include "testsets/commands/summary_chart.h"

#include <cstdio>

namespace {

constexpr double kWidth = 900;
constexpr double kChartHeight = 330;
constexpr double kLeft = 64, kRight = 64, kTop = 48, kBottom = 44;
// With these margins the plot is 900 - 64 - 64 = 772 wide and 330 - 48 - 44 = 238 high.
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kPlotHeight = kChartHeight - kTop - kBottom;
constexpr const char* kBarColour = "#4e79a7";
constexpr const char* kRangeColour = "#e15759";

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The top of the n axis: the largest n rounded up to a multiple of 100.
double n_axis_top(const SetSummary& summary) {
  // A largest n of 0 counts as 1, so the top is at least 100 and test can divide by it. The cast
  // drops the fraction: 250 gives 3.49, cut to 3, so 300; 300 gives 3.99 and stays at 300.
  const double largest = summary.total.largest_n == 0 ? 1 : summary.total.largest_n;
  return 100.0 * static_cast<double>(static_cast<int>((largest + 99) / 100));
}

// Holds a reference to the summary, which must outlive it. out_ is never cleared, so a second draw
// would repeat the chart.
class Chart {
 public:
  Chart(const SetSummary& summary, double top)
      : summary_(summary), top_(top), n_top_(n_axis_top(summary)) {}

  std::string draw() {
    out_ += "<g class=\"chart\" id=\"chart-" + summary_.program + "\">\n";
    text(kLeft, top_ + 24, summary_.program + ": share of YES and range of n per test", "title",
         "start");
    // Later SVG elements paint over earlier ones, so the grid goes in before the bars.
    legend();
    axes();
    const double slot = kPlotWidth / static_cast<double>(summary_.tests.size());
    for (std::size_t k = 0; k < summary_.tests.size(); ++k) {
      test(summary_.tests[k], kLeft + slot * (static_cast<double>(k) + 0.5), slot);
    }
    out_ += "</g>\n";
    return out_;
  }

 private:
  // SVG's y grows downwards, hence 1 - fraction: in the first chart 0 lies at y 286 and 1 at y 48.
  double plot_y(double fraction) const { return top_ + kTop + kPlotHeight * (1 - fraction); }

  void text(double x, double y, const std::string& words, const char* css_class, const char* anchor,
            const char* extra = "") {
    out_ += "<text class=\"" + std::string(css_class) + "\" x=\"" + number(x) + "\" y=\"" +
            number(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" + words + "</text>\n";
  }

  void line(double x1, double y1, double x2, double y2, const char* css_class) {
    out_ += "<line class=\"" + std::string(css_class) + "\" x1=\"" + number(x1) + "\" y1=\"" +
            number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" + number(y2) + "\"/>\n";
  }

  void legend() {
    const double x = kLeft + kPlotWidth - 250, y = top_ + 14;
    out_ += "<rect x=\"" + number(x) + "\" y=\"" + number(y) +
            "\" width=\"12\" height=\"12\" fill=\"" + kBarColour + "\"/>\n";
    text(x + 16, y + 11, "YES share (left)", "legend", "start");
    line(x + 136, y, x + 136, y + 12, "n-range");
    text(x + 144, y + 11, "n, smallest to largest (right)", "legend", "start");
  }

  void axes() {
    const double bottom = plot_y(0);
    for (int step = 0; step <= 4; ++step) {
      const double fraction = step / 4.0;
      const double y = plot_y(fraction);
      line(kLeft, y, kLeft + kPlotWidth, y, step == 0 ? "axis" : "grid");
      text(kLeft - 6, y + 4, std::to_string(step * 25) + "%", "tick", "end");
      // n_top_ is a multiple of 100, so its quarters are whole and the cast loses nothing: 300
      // gives 0, 75, 150, 225 and 300.
      text(kLeft + kPlotWidth + 6, y + 4, std::to_string(static_cast<int>(n_top_ * fraction)),
           "tick", "start");
    }
    line(kLeft, plot_y(1), kLeft, bottom, "axis");
    line(kLeft + kPlotWidth, plot_y(1), kLeft + kPlotWidth, bottom, "axis");
    const double slot = kPlotWidth / static_cast<double>(summary_.tests.size());
    for (std::size_t k = 0; k < summary_.tests.size(); ++k) {
      const int test = summary_.tests[k].test;
      // Only test 1 and the multiples of 6 get a tick, at the same slot centre where draw puts the
      // bar.
      if (test != 1 && test % 6 != 0) continue;
      const double x = kLeft + slot * (static_cast<double>(k) + 0.5);
      line(x, bottom, x, bottom + 4, "axis");
      text(x, bottom + 16, std::to_string(test), "tick", "middle");
    }
    text(kLeft + kPlotWidth / 2, bottom + 34, "test", "axis-title", "middle");
    const double middle = top_ + kTop + kPlotHeight / 2;
    text(18, middle, "YES share", "axis-title", "middle",
         (" transform=\"rotate(-90 18 " + number(middle) + ")\"").c_str());
    text(kWidth - 14, middle, "n", "axis-title", "middle");
  }

  void test(const TestFigures& figures, double x, double slot) {
    const std::uint64_t answered = figures.yes + figures.no;
    // A test without answers gets a bar of no height instead of a division by zero. With 3 YES and
    // 1 NO the share is 0.75, so in the first chart the bar runs from y 107.5 down to 286.
    const double share =
        answered == 0 ? 0 : static_cast<double>(figures.yes) / static_cast<double>(answered);
    const double bar_width = slot * 0.7;
    const double y = plot_y(share);
    out_ += "<rect class=\"yes-share\" x=\"" + number(x - bar_width / 2) + "\" y=\"" + number(y) +
            "\" width=\"" + number(bar_width) + "\" height=\"" + number(plot_y(0) - y) +
            "\"><title>test " + std::to_string(figures.test) + ": " + std::to_string(figures.yes) +
            " of " + std::to_string(answered) + " YES, n " + std::to_string(figures.smallest_n) +
            " ... " + std::to_string(figures.largest_n) + "</title></rect>\n";
    // Where the smallest and largest n are equal the line has no length, and the round cap in the
    // n-range style still shows it as a dot.
    line(x, plot_y(figures.smallest_n / n_top_), x, plot_y(figures.largest_n / n_top_), "n-range");
  }

  const SetSummary& summary_;
  const double top_;
  const double n_top_;
  std::string out_;
};

}  // namespace

std::string summary_chart(const std::vector<SetSummary>& summaries) {
  // Two programs give a height of 660, the second chart starting at y 330.
  const double height = kChartHeight * static_cast<double>(summaries.size());
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      number(kWidth) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(kWidth) +
      " " + number(height) + "\">\n";
  svg += std::string(
             "<style>\n"
             "text { font-family: sans-serif; fill: #222; }\n"
             ".title { font-size: 16px; font-weight: bold; }\n"
             ".tick, .legend { font-size: 11px; }\n"
             ".axis-title { font-size: 12px; }\n"
             ".axis { stroke: #222; stroke-width: 1; }\n"
             ".grid { stroke: #ddd; stroke-width: 1; }\n"
             ".yes-share { fill: ") +
         kBarColour + "; }\n.n-range { stroke: " + kRangeColour +
         "; stroke-width: 2.5; stroke-linecap: round; }\n"
         "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    svg += Chart(summaries[i], kChartHeight * static_cast<double>(i)).draw();
  }
  svg += "</svg>\n";
  return svg;
}
