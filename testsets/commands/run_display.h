// What run shows while it judges: each test's lines as soon as it and every
// test before it are judged, and on a terminal a status line under them
// ("run: 41 of 72 tests judged, 3 running: AC 40, WA 1; 12.3 s") kept fresh
// while a slow test runs. The verdicts known are kept, for the report of a
// run a signal stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testsets/host/status_line.h"
#include "testsets/judging/verdict.h"

class RunDisplay {
 public:
  // count tests to judge, at most jobs at once; text: the report is text,
  // whose lines are written as they come (JSON waits for the end).
  RunDisplay(std::size_t count, int jobs, bool text);
  ~RunDisplay();
  RunDisplay(const RunDisplay&) = delete;
  RunDisplay& operator=(const RunDisplay&) = delete;

  // Writes what the report says before the tests (text only).
  void head(const std::string& text);
  // The test of that index is judged; from any thread.
  void judged(std::size_t index, const TestVerdict& verdict);
  // Stops the status line, and writes the lines of the tests judged but
  // not yet written (after a signal, those after one still unjudged).
  void finish();
  std::size_t count() const { return verdicts_.size(); }
  // The verdicts known, in the tests' order.
  std::vector<TestVerdict> known() const;
  // Writes text to standard output, under the tests' lines.
  void print(const std::string& text) { status_.print(text); }

 private:
  void keep_fresh();
  std::string status() const;  // lock_ held

  const bool text_;
  const int jobs_;
  const std::chrono::steady_clock::time_point start_;
  StatusLine status_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::vector<std::optional<TestVerdict>> verdicts_;
  std::size_t written_ = 0;  // tests whose lines are written, from the first
  std::size_t judged_ = 0;
  bool finished_ = false;
  std::thread ticker_;
};
