// The words of the tool's command line as the tool's text: on POSIX hosts
// main's own; on Windows the wide command line turned into UTF-8, since the
// narrow one main is given holds the ANSI code page, which has no letter for
// most names (arguments_posix.cc, arguments_windows.cc).
#pragma once

#include <string>
#include <vector>

class Arguments {
 public:
  // argc and argv as main has them; they outlive the object.
  Arguments(int argc, char** argv);
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  int count() const { return count_; }
  // The words, argv's shape: count() of them and a null pointer after.
  char** words() { return words_; }

 private:
  int count_ = 0;
  char** words_ = nullptr;
  std::vector<std::string> texts_;  // where the words are made here
  std::vector<char*> pointers_;
};
