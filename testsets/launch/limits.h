// The limits a solution runs under on one test, and the figures of what it
// used: the judge's side of a run, with no host call in it.
#pragma once

#include <cstdint>

struct Limits {
  double time_seconds = 2.0;                  // CPU time of the process group (or job)
  std::uint64_t memory_bytes = 256ull << 20;  // address space, the cgroup's or the job's memory
  std::uint64_t output_bytes = 64ull << 20;   // standard output, and any file written (POSIX)
  // Processes and threads the run may have at once (POSIX; Windows: processes).
  int processes = 32;
  // Address space a run may reserve past what an address-space bound
  // standing in for the memory limit allows (a JVM's reservations, most of
  // them never touched): the memory it uses is watched, or bounded, apart.
  std::uint64_t address_slack_bytes = 0;
  // The wall clock a run may take: CPU time and a half, so that a solution
  // that sleeps or waits is stopped near its limit too.
  double wall_seconds() const { return time_seconds * 1.5 + 0.1; }
};

// What one run of a solution did, as the host saw it.
struct RunFigures {
  bool started = false;
  int exit_status = -1;  // -1 when a signal ended it
  int signal = 0;        // the signal (Windows: the exception status) that ended it, if one did
  double cpu_seconds = 0;
  bool cpu_measured = true;  // false where the host accounts no CPU time to the run
  double wall_seconds = 0;
  // Peak resident memory of its largest process, or the cgroup's peak; on
  // Windows the committed memory of the job's processes together.
  std::uint64_t peak_bytes = 0;
  std::uint64_t output_bytes = 0;   // bytes on its standard output
  bool wall_clock_stopped = false;  // killed at the wall-clock limit
  // The cgroup (or the job) refused memory, or the tool saw the run past it.
  bool memory_limit_hit = false;
  bool interrupted = false;  // a signal to the tool stopped it
};
