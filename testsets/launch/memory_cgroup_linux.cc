/*
 * Bounds, measures and ends a run's processes through the kernel's cgroup files. make finds the
 * tool's own cgroup, creates a folder under it and writes the bound there; the other methods read
 * or write files in that folder. path_ and unified_, both set by make, tell them where to look and
 * which version's file names apply. An empty path_ means there is no cgroup, and the methods that
 * use the folder then do nothing or report zero.
 */
#include "testsets/launch/memory_cgroup.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

#include "testsets/host/file.h"

namespace {

// The folder of the tool's own cgroup: version 1's memory hierarchy where
// it is mounted, else the unified one; empty when neither is found.
std::string own_cgroup(bool* unified) {
  std::stringstream lines(read_small_file("/proc/self/cgroup"));
  std::string line, v2;
  while (std::getline(lines, line)) {
    // Each line reads "id:controllers:path": "5:cpu,memory:/user" gives the controllers
    // "cpu,memory" and the path "/user". The path may itself hold colons, so only the first two
    // split the line.
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    std::stringstream names(controllers);
    std::string name;
    while (std::getline(names, name, ',')) {
      if (name == "memory" && ::access("/sys/fs/cgroup/memory", F_OK) == 0) {
        *unified = false;
        return "/sys/fs/cgroup/memory" + (path == "/" ? std::string() : path);
      }
    }
    // The unified tree's line has no controllers ("0::/user"). It is only remembered here, as a
    // later line may still name version 1's memory controller, which wins.
    if (controllers.empty()) v2 = path;
  }
  if (!v2.empty() && ::access("/sys/fs/cgroup/cgroup.controllers", F_OK) == 0) {
    *unified = true;
    return "/sys/fs/cgroup" + (v2 == "/" ? std::string() : v2);
  }
  return {};
}

bool write_text(const std::string& path, const std::string& text) {
  File file = File::open_to_write(path);
  return file.is_open() && file.write(text) && file.close();
}

std::string read_text(const std::string& path) { return read_small_file(path); }

std::uint64_t read_number(const std::string& path) {
  const std::string text = read_text(path);
  return text.empty() ? 0 : std::strtoull(text.c_str(), nullptr, 10);
}

// The value of key in a "key value" lines file (memory.events).
std::uint64_t keyed_number(const std::string& path, const std::string& key) {
  std::stringstream lines(read_text(path));
  std::string name;
  std::uint64_t value;
  // Names are compared whole, so "oom" does not match "oom_kill"; a key that is absent counts as
  // 0.
  while (lines >> name >> value) {
    if (name == key) return value;
  }
  return 0;
}

std::atomic<unsigned> made_count{0};

}  // namespace

bool MemoryCgroup::can_be_made(std::string* note) {
  // Tries the real thing with a bound of 64 MiB; the probe's destructor removes the folder on
  // return.
  MemoryCgroup probe;
  if (probe.make(64ull << 20, note)) return true;
  return false;
}

bool MemoryCgroup::make(std::uint64_t limit_bytes, std::string* error) {
  const std::string base = own_cgroup(&unified_);
  if (base.empty()) {
    *error = "no memory cgroup is mounted";
    return false;
  }
  // The pid keeps apart tools running at once, the counter the runs of one tool.
  const std::string path = base + "/testsets-run-" + std::to_string(::getpid()) + "-" +
                           std::to_string(made_count.fetch_add(1));
  if (::mkdir(path.c_str(), 0755) != 0) {
    *error = path_error(path);
    return false;
  }
  path_ = path;
  const std::string limit = std::to_string(limit_bytes);
  // The swap bounds may fail, as a kernel without swap accounting lacks their files. Version 1
  // takes the memory bound first, because it refuses a memory-and-swap bound below it.
  const bool bounded =
      unified_ ? write_text(path_ + "/memory.max", limit) &&
                     (write_text(path_ + "/memory.swap.max", "0") || true) &&
                     ::access((path_ + "/memory.peak").c_str(), F_OK) == 0
               : write_text(path_ + "/memory.limit_in_bytes", limit) &&
                     (write_text(path_ + "/memory.memsw.limit_in_bytes", limit) || true);
  if (!bounded) {
    *error = path_ + ": the memory bound cannot be set" +
             (unified_ ? " (or there is no memory.peak)" : "");
    ::rmdir(path_.c_str());
    path_.clear();
    return false;
  }
  return true;
}

MemoryCgroup::~MemoryCgroup() {
  if (path_.empty()) return;
  // The kernel refuses to remove a cgroup that still holds processes.
  kill_all();
  ::rmdir(path_.c_str());
}

std::uint64_t MemoryCgroup::peak_bytes() const {
  if (path_.empty()) return 0;
  return read_number(path_ + (unified_ ? "/memory.peak" : "/memory.max_usage_in_bytes"));
}

bool MemoryCgroup::limit_hit() const {
  if (path_.empty()) return false;
  if (unified_) {
    return keyed_number(path_ + "/memory.events", "oom_kill") > 0 ||
           keyed_number(path_ + "/memory.events", "max") > 0;
  }
  return read_number(path_ + "/memory.failcnt") > 0 ||
         keyed_number(path_ + "/memory.oom_control", "oom_kill") > 0;
}

void MemoryCgroup::kill_all() const {
  if (path_.empty()) return;
  if (unified_ && write_text(path_ + "/cgroup.kill", "1")) {
    // cgroup.kill is asynchronous: the folder empties once they are gone.
  }
  // Where cgroup.kill is missing, this loop does the killing. The list is read anew each round,
  // since a process may fork before its signal arrives; after 2000 rounds, two seconds or more, it
  // gives up.
  for (int round = 0; round < 2000; ++round) {
    std::stringstream pids(read_text(path_ + "/cgroup.procs"));
    std::vector<pid_t> left;
    long pid;
    while (pids >> pid) left.push_back(static_cast<pid_t>(pid));
    if (left.empty()) return;
    for (const pid_t each : left) ::kill(each, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
