// The smaller instances tried when shrinking a failing one, largest cut
// first: a graph's vertices taken out in halves, quarters, ... down to one
// at a time (with their edges), then its edges likewise, then single edges
// contracted; a tree's edges contracted in such runs, so that it keeps its
// n - 1 edges; a sequence's values taken out in runs with their excess over
// 2 a value moved onto the others (so that the sum's relation to n holds),
// then taken out plainly, then each lowered by one. Every candidate stands
// within the input format.
#pragma once

#include <vector>

#include "judge/input_format.h"
#include "testsets/stress/instance.h"

std::vector<Instance> shrink_candidates(const Instance& instance, const InputFormat& format);
