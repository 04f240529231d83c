/*
 * Declares the two limit options on a command and turns their parsed values into the Limits a
 * solution runs under.
 */
#include "testsets/commands/limit_options.h"

#include <string>

Limits LimitChoice::limits() const {
  Limits limits;
  limits.time_seconds = time_limit;
  // Widened before the shift, since 2048 MiB or more would overflow an int; the default 256
  // becomes 268435456 bytes.
  limits.memory_bytes = static_cast<std::uint64_t>(memory_limit) << 20;
  return limits;
}

void add_limit_options(CLI::App& command, LimitChoice& choice, const char* run) {
  command
      .add_option("--time-limit", choice.time_limit,
                  std::string("CPU seconds a ") + run +
                      " may take (the wall clock 1.5 times that and 0.1 s more)")
      ->check(CLI::Range(0.01, 3600.0))
      ->capture_default_str();
  command
      .add_option("--memory-limit", choice.memory_limit,
                  std::string("MiB of memory a ") + run + " may take")
      ->check(CLI::Range(8, 1 << 20))
      ->capture_default_str();
}
