// The summary drawn as an SVG image, one chart per program: for each test
// the share of YES as a bar (left axis, percent) and the range of the
// instance size n as a vertical line (right axis), with axes, a legend and a
// title, for a browser to show.
#pragma once

#include <string>
#include <vector>

#include "testsets/sets/set_summary.h"

std::string summary_chart(const std::vector<SetSummary>& summaries);
