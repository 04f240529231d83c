// The options of the limits a solution runs under, which run and stress
// declare alike: --time-limit (CPU seconds) and --memory-limit (MiB).
#pragma once

#include <CLI/CLI.hpp>

#include "testsets/judging/limits.h"

struct LimitChoice {
  double time_limit = 2.0;
  int memory_limit = 256;
  // The limits chosen.
  Limits limits() const;
};

// Declares the two options on command, kept in choice; what is "a run"
// says what a limit applies to ("test", "run of the solution").
void add_limit_options(CLI::App& command, LimitChoice& choice, const char* run);
