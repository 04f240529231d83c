// Makes programs' test sets exactly as the programs do, each in a child
// process of its own (so that no module-level state of the plans, the random
// source or the text layer is shared) working in a folder it is given, all
// at once; the caller hears of every test as soon as its two files are
// complete there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "test_set.h"

// One set to make: the program's files go into folder, named as the
// program names them.
struct SetRequest {
  const ProblemProfile* program = nullptr;
  std::string folder;
};

// How making one set ended.
struct SetOutcome {
  bool complete = false;
  int tests_done = 0;
  // When not complete: what stopped it, in one line ("Runtime error 101 at
  // 0x0A1B2C3D"), and the system's error behind it when that is known.
  std::string failure;
  std::string system_error;
};

// Called with the request's index and the test whose two files are now
// complete. Returning false stops that request's child.
using TestDone = std::function<bool(std::size_t request, int test)>;

// Makes every request's set at once and returns how each ended.
std::vector<SetOutcome> make_sets(const std::vector<SetRequest>& requests,
                                  const TestDone& test_done);
