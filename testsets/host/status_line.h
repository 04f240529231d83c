// A line of news about long work on standard error, rewritten in place, when
// standard error is a terminal (and the report is text); nothing at all
// otherwise, so that no piped output or JSON document ever holds it. Lines
// of the report itself are written through it, so that each clears the
// status first and the status comes back under it.
#pragma once

#include <mutex>
#include <string>

class StatusLine {
 public:
  // shown: whether the work may show its status at all (false for JSON).
  explicit StatusLine(bool shown);
  ~StatusLine();  // clears the line
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  // Whether a status is shown here.
  bool shown() const { return shown_; }
  // The status now.
  void show(const std::string& status);
  // Writes text to standard output (flushed), the status cleared first and
  // shown again after.
  void print(const std::string& text);
  // Takes the status off the terminal for good.
  void clear();

 private:
  void erase();  // lock_ held

  const bool shown_;
  std::mutex lock_;
  std::string status_;
  bool on_screen_ = false;
};
