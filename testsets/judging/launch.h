// Running one solution on one test with its limits: the host-specific side
// of judging behind one call. The solution starts in a process group of its
// own, in its scratch folder, with its standard input read from the test's
// file and its standard output written to a file; resource limits bound its
// CPU time, address space and file sizes, a cgroup bounds and measures its
// memory where one can be made, and the wall clock is watched from here.
// When it ends, or is stopped, every process of its group (its cgroup, its
// sandbox) is killed, so nothing it started outlives the run. Where bwrap
// can run, the solution runs inside it: no network, a read-only view of the
// system, a private /tmp, and only its scratch folder writable. On Windows
// a job object stands for the group, the limits and the cgroup, and there
// is no sandbox (launch_windows.cc).
#pragma once

#include <string>
#include <vector>

#include "testsets/judging/limits.h"

struct Launch {
  // The program and its arguments; the program an absolute path.
  std::vector<std::string> command;
  // Files the solution must see inside the sandbox (its program, its script).
  std::vector<std::string> visible_files;
  std::string input_path;
  std::string output_path;
  std::string scratch_folder;  // exists, empty; the solution's working folder
  Limits limits;
};

// Runs the launch to its end; on failure to start, figures.started is false
// and error says why.
RunFigures launch_solution(const Launch& launch, std::string* error);

// What this host isolates, found once: whether bwrap runs here, and whether
// a memory cgroup can be made, each with the reason when not; and what bounds
// every run besides (a process group and resource limits, a job object).
struct Isolation {
  bool sandbox = false;
  std::string sandbox_note;
  bool cgroup = false;
  std::string cgroup_note;
  std::string limits_note;
};
const Isolation& host_isolation();

// For tests: forgo the sandbox or the cgroup even where they run.
void disable_isolation(bool sandbox, bool cgroup);
