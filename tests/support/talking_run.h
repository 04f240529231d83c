// The built tool run with its standard output on a pipe and its standard
// error on a terminal of its own, both read as it runs, and stopped by a
// signal: for what run and stress show on a terminal alone.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class TalkingRun {
 public:
  // Starts the tool with words in folder.
  TalkingRun(std::vector<std::string> words, const std::filesystem::path& folder);
  ~TalkingRun();
  TalkingRun(const TalkingRun&) = delete;
  TalkingRun& operator=(const TalkingRun&) = delete;

  // Reads both until the output holds out and the terminal terminal (or
  // one ends without its text, or 60 s pass); whether they do.
  bool read_until(const std::string& out, const std::string& terminal);
  // Sends signal (0: none), reads both to their ends and waits for the
  // tool; its wait status.
  int stop(int signal);

  std::string output;  // standard output so far
  std::string shown;   // what the terminal was sent

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int terminal_ = -1;
  int status_ = -1;
};
