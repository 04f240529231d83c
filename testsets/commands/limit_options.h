// The options of the limits and the box a solution runs under, which run
// and stress declare alike: --time-limit (CPU seconds), --memory-limit
// (MiB), --processes, --isolation and --box-ids.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "testsets/launch/limits.h"

struct LimitChoice {
  double time_limit = 2.0;
  int memory_limit = 256;
  int processes = 32;
  std::string isolation = "best";
  long first_box_id = 0;  // 0: the default
  // Whether the user gave the limit, which then stands over a package's.
  bool time_given = false;
  bool memory_given = false;
  // The limits chosen.
  Limits limits() const;
};

// The host's isolation made ready for jobs workers at once: the box ids
// taken (as root), and under --isolation strict a refusal where a promise
// is not kept. False after reporting why (exit 2 for a refused choice), or
// after a signal (exit 1, said by interruption()). From here on a signal is
// only noted.
bool ready_isolation(const LimitChoice& choice, int jobs, int* exit_status);

// Declares the two options on command, kept in choice; what is "a run"
// says what a limit applies to ("test", "run of the solution").
void add_limit_options(CLI::App& command, LimitChoice& choice, const char* run);
