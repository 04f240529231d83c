// A memory cgroup of one run, made under the tool's own cgroup (version 1's
// memory controller or version 2's unified tree): it bounds the memory of
// every process the solution starts, measures their peak together, says
// whether the bound refused memory, and kills whatever is left in it.
// Removed with the object.
#pragma once

#include <cstdint>
#include <string>

class MemoryCgroup {
 public:
  MemoryCgroup() = default;
  ~MemoryCgroup();
  MemoryCgroup(const MemoryCgroup&) = delete;
  MemoryCgroup& operator=(const MemoryCgroup&) = delete;

  // Whether one can be made here; if not, note says why.
  static bool can_be_made(std::string* note);

  // Makes it with the bound; false with error when it cannot.
  bool make(std::uint64_t limit_bytes, std::string* error);
  // The file a process writes its pid into to join it (open it before fork).
  std::string procs_path() const { return path_ + "/cgroup.procs"; }
  // The cgroup.procs of the cgroup it was made under (the tool's own).
  std::string parent_procs_path() const {
    return path_.substr(0, path_.rfind('/')) + "/cgroup.procs";
  }

  // The peak of the memory charged to it, in bytes (0 when unknown).
  std::uint64_t peak_bytes() const;
  // Whether the bound refused memory (an allocation failed, or the kernel's
  // out-of-memory killer ended a process in it).
  bool limit_hit() const;
  // Kills every process still in it and waits until it is empty.
  void kill_all() const;

 private:
  std::string path_;
  bool unified_ = false;
};
