// Running one solution on one test with its limits: the host-specific side
// of judging behind one call. On POSIX hosts the solution is started from
// testsets-launcher, which makes its box where the host allows one (Linux:
// namespaces of its own, a root of its own with the system read-only, no
// network, a user of its own as root, no privilege; box_linux.cc) and
// reports the run's end and the usage of every process it started; a
// cgroup bounds and measures the memory of them all where one can be made;
// the wall clock is watched from here, and when the run ends, or is
// stopped, every process of it is killed. On Windows a job object stands
// for the box's limits, and there is no view of its own
// (launch_windows.cc).
#pragma once

#include <string>
#include <vector>

#include "testsets/launch/limits.h"

struct Launch {
  // The program and its arguments; the program an absolute path.
  std::vector<std::string> command;
  // Files the solution must see in its box (its program, its script).
  std::vector<std::string> visible_files;
  std::string input_path;
  std::string output_path;
  // Where its standard error goes; empty for the null device. The same
  // path as output_path joins the two.
  std::string errors_path;
  std::string scratch_folder;  // exists, empty; the box's root, or the working folder
  // A host folder the solution works in and writes to (the compiler's),
  // in place of a fresh one that is gone after; empty for a fresh one.
  std::string writable_folder;
  int box = 0;  // the worker's box: its user, as root, is the first box id and this
  // The box joins its worker's namespaces (its network, its view's
  // template), held for the tool's life, rather than making them (a
  // judge's runs; not the probe's).
  bool joins_worker_box = true;
  Limits limits;
};

// Runs the launch to its end; on failure to start, figures.started is false
// and error says why.
RunFigures launch_solution(const Launch& launch, std::string* error);

// The launch with the isolation named rather than the host's: with the box's
// own view or without, with a memory cgroup where one can be made or
// without (for the probe of what the host isolates, and for tests).
RunFigures launch_isolated(const Launch& launch, bool own_view, bool cgroup, std::string* error);

// What this host isolates, found once: whether the box has a view of its
// own (and how, or why not), whether a memory cgroup can be made, and the
// promises of a judge's sandbox this host cannot keep, each in words.
struct Isolation {
  bool sandbox = false;
  std::string sandbox_note;
  bool cgroup = false;
  std::string cgroup_note;
  std::string limits_note;
  std::vector<std::string> not_kept;
};
const Isolation& host_isolation();

// The launcher every run starts from (POSIX hosts): TESTSETS_LAUNCHER, else
// testsets-launcher beside the tool; empty when there is none.
const std::string& launcher_path();

// For tests: forgo the box's own view or the cgroup even where they run.
void disable_isolation(bool sandbox, bool cgroup);

// The box ids as root: box k runs as user and group first + k. Empty when
// the count from first are free; otherwise why not, in words (an id that
// names a user or group of the system, or one out of range).
std::string use_box_ids(long first, int count);
constexpr long kFirstBoxId = 61000;
// The user box runs as, as root; -1 for a caller who is not root (or on
// Windows), whose runs keep its user.
long box_user_id(int box);
