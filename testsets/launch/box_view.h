// The box's view on Linux, in two parts. The template, which a worker's
// boxes share: a root of its own (a tmpfs) with the system's /usr and its
// links, the few files of /etc that loading programs reads, /dev's four
// devices, all read-only; made once in the worker's mount namespace and held
// there. And each run's own mounts on a copy of it: a fresh tmpfs for /box,
// /tmp, /dev/shm and /program, its own /proc, its program read-only in
// /program. Nothing one run writes is in the template, so none reaches the
// next.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A step of making the view that failed, in words.
struct ViewFailure {
  std::string text;
};

// Makes the template on the empty host folder root and makes it this mount
// namespace's root (pivot_root), the host's tree detached; a writable box
// (a host folder, or empty) is bound as /box in it. Throws ViewFailure.
void make_template_view(const std::string& root, const std::string& writable_box);

// What a run adds to its copy of the template. The host's paths are out of
// reach there, so its files come as descriptors opened before.
struct RunMounts {
  std::uint64_t scratch_bytes = 0;
  long user = -1;  // the owner of /box (the box's user as root), or -1
  long group = -1;
  // A descriptor open to read each program file, and its name in /program.
  std::vector<std::pair<int, std::string>> programs;
  bool writable_box = false;  // the template's /box is a host folder
};

// In the run's first process, in its own process namespace: the run's
// mounts and its host name. Throws ViewFailure.
void make_run_mounts(const RunMounts& mounts);

// Brings a new network namespace's loopback up. Throws ViewFailure.
void bring_up_loopback();
