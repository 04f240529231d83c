// testsets generate: writes programs' sets as packages of a layout, each
// byte for byte what the program writes, with the layout's names and line
// ends, and moves each into place only once it is complete.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "testsets/package/set_files.h"

struct GenerateOptions {
  std::vector<const ProblemProfile*> programs;
  std::string out_folder = ".";
  PackageForm form;
  // The tests to make, ascending. A package of fewer than all tests keeps
  // the other files of the folder package it replaces.
  std::vector<int> tests;
  int jobs = 1;  // tests made at once
  // The setter's tests: the *.in files of this folder, or where none is
  // given of DIR/PROGRAM-tests where that is there (extra_tests.h).
  std::optional<std::string> extra_tests_folder;
  bool small_tests = false;  // the small-tests group after them
  // Each package's files, then its folder, are synced before and after its
  // move into place; off (--no-sync) for scratch use.
  bool sync = true;
};

// Writes every package; reports each failure in one line on standard error.
// Returns the exit status: 0 when every package is in place, 1 otherwise.
int run_generate(const GenerateOptions& options);
