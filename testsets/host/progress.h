// Progress of long work, on standard error when it is a terminal: one line,
// rewritten in place; nothing at all otherwise.
#pragma once

#include <string>

class Progress {
 public:
  Progress(std::string what, int total);
  ~Progress();  // clears the line
  void advance();

 private:
  std::string what_;
  int total_;
  int done_ = 0;
  bool shown_;
};
