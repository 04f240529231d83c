// Starting another program on a POSIX host: the one way the tool starts a
// program (testsets-launcher for a run, or for a network's holder). The
// child is made by vfork, so no page of the tool's is copied, with the
// tool's interruptions held until it has their defaults; it takes the
// descriptors it is given at the numbers it is given them, every other
// descriptor of the tool's closes at its exec, and it may start a session
// of its own and join a cgroup before it runs.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct ProgramStart {
  std::vector<std::string> words;  // the program (an absolute path) and its arguments
  // Each descriptor of the tool's and the number the program gets it as.
  std::vector<std::pair<int, int>> descriptors;
  bool own_session = false;  // a session and process group of its own, no terminal
  int cgroup_procs = -1;     // a cgroup's cgroup.procs, open, to join before the exec
};

// Starts the program; its pid, or -1 with error saying why.
pid_t start_program(const ProgramStart& start, std::string* error);
