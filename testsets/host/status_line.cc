/*
 * Shares a terminal row between a rewritten status and report lines: under lock_, status_ keeps
 * the text that print wipes and redraws, and on_screen_ tells erase whether there is anything to
 * wipe.
 */
#include "testsets/host/status_line.h"

#include <cstdio>

#include "testsets/host/standard_streams.h"

StatusLine::StatusLine(bool shown) : shown_(shown && standard_error_is_terminal()) {}

StatusLine::~StatusLine() { clear(); }

void StatusLine::erase() {
  if (!on_screen_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  on_screen_ = false;
}

void StatusLine::show(const std::string& status) {
  if (!shown_) return;
  std::lock_guard<std::mutex> hold(lock_);
  status_ = status;
  std::fprintf(stderr, "\r\033[K%s", status_.c_str());
  std::fflush(stderr);
  on_screen_ = true;
}

void StatusLine::print(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  erase();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  if (shown_ && !status_.empty()) {
    std::fprintf(stderr, "\r%s", status_.c_str());
    std::fflush(stderr);
    on_screen_ = true;
  }
}

void StatusLine::clear() {
  std::lock_guard<std::mutex> hold(lock_);
  erase();
  // Emptied so that a later print does not bring the status back.
  status_.clear();
}
