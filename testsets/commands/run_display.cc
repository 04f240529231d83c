/*
 * Takes verdicts from any thread in any order and writes their lines in the tests' order. judged
 * stores a verdict under lock_ and advances written_ over the unbroken run of known ones, while a
 * ticker thread, started only where the status line is shown, redraws that line between verdicts.
 * finish stops the ticker and writes what was held back; the destructor calls it too. lock_ guards
 * the verdicts and counters, and is released before anything is written.
 */
#include "testsets/commands/run_display.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <map>

#include "testsets/judging/run_report.h"

namespace {

// How often the status line is written again while nothing else happens.
constexpr std::chrono::milliseconds kFreshEvery(250);

}  // namespace

RunDisplay::RunDisplay(std::size_t count, int jobs, bool text)
    : text_(text),
      jobs_(jobs),
      start_(std::chrono::steady_clock::now()),
      status_(text),
      verdicts_(count) {
  if (status_.shown()) ticker_ = std::thread([this] { keep_fresh(); });
}

RunDisplay::~RunDisplay() { finish(); }

void RunDisplay::head(const std::string& text) {
  if (text_) status_.print(text);
}

std::string RunDisplay::status() const {
  std::map<Verdict, int> counts;
  for (const std::optional<TestVerdict>& verdict : verdicts_) {
    if (verdict) ++counts[verdict->verdict];
  }
  // An estimate from the counts, not a tally of workers: with 4 jobs and 70 of 72 tests judged it
  // says 2.
  const std::size_t running =
      std::min<std::size_t>(static_cast<std::size_t>(jobs_), verdicts_.size() - judged_);
  std::string line = "run: " + std::to_string(judged_) + " of " + std::to_string(verdicts_.size()) +
                     " tests judged, " + std::to_string(running) + " running";
  const char* joint = ": ";
  for (const auto& [verdict, count] : counts) {
    line += joint + std::string(verdict_name(verdict)) + " " + std::to_string(count);
    joint = ", ";
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "; %.1f s", seconds);
  return line + elapsed;
}

void RunDisplay::judged(std::size_t index, const TestVerdict& verdict) {
  assert(index < verdicts_.size());
  std::string lines;
  std::string now;
  {
    std::lock_guard<std::mutex> hold(lock_);
    verdicts_[index] = verdict;
    // Each index is to be reported once, since a second report would count the test again.
    ++judged_;
    // If tests 1 and 2 come in before test 0, nothing is written; test 0 then releases all three.
    for (; written_ < verdicts_.size() && verdicts_[written_]; ++written_)
      lines += test_text(*verdicts_[written_]);
    now = status();
  }
  // Lines go out in the tests' order: a later test's wait for an earlier.
  if (text_ && !lines.empty()) status_.print(lines);
  status_.show(now);
}

void RunDisplay::keep_fresh() {
  std::unique_lock<std::mutex> hold(lock_);
  while (!finished_) {
    const std::string now = status();
    hold.unlock();
    status_.show(now);
    hold.lock();
    // Wakes early when finish sets finished_, so stopping need not wait out the interval.
    wake_.wait_for(hold, kFreshEvery, [this] { return finished_; });
  }
}

void RunDisplay::finish() {
  std::string lines;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Makes a second call harmless, such as the destructor's after an explicit finish.
    if (finished_) return;
    finished_ = true;
    for (; written_ < verdicts_.size(); ++written_) {
      if (verdicts_[written_]) lines += test_text(*verdicts_[written_]);
    }
  }
  wake_.notify_all();
  // Joined with lock_ released, because keep_fresh needs it to see finished_ and leave.
  if (ticker_.joinable()) ticker_.join();
  status_.clear();
  if (text_ && !lines.empty()) status_.print(lines);
}

std::vector<TestVerdict> RunDisplay::known() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<TestVerdict> known;
  for (const std::optional<TestVerdict>& verdict : verdicts_) {
    if (verdict) known.push_back(*verdict);
  }
  return known;
}
