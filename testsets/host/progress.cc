/*
 * Draws a counter line over itself on standard error; whether to draw is settled once, at
 * construction, and destruction erases what was drawn.
 */
#include "testsets/host/progress.h"

#include <cstdio>

#include "testsets/host/standard_streams.h"

Progress::Progress(std::string what, int total)
    : what_(std::move(what)), total_(total), shown_(standard_error_is_terminal()) {}

Progress::~Progress() {
  if (shown_ && done_ > 0) std::fputs("\r\033[K", stderr);
}

void Progress::advance() {
  ++done_;
  if (shown_) std::fprintf(stderr, "\r%s: %d of %d tests", what_.c_str(), done_, total_);
}
