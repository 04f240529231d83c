// The memory cgroup on a host without cgroups (the portable POSIX path): none
// can be made, so a run's memory is bounded by its address-space limit alone.
#include "testsets/launch/memory_cgroup.h"

MemoryCgroup::~MemoryCgroup() = default;

bool MemoryCgroup::can_be_made(std::string* note) {
  *note = "no memory cgroup on this host";
  return false;
}

bool MemoryCgroup::make(std::uint64_t, std::string* error) {
  *error = "no memory cgroup on this host";
  return false;
}

std::uint64_t MemoryCgroup::peak_bytes() const { return 0; }

bool MemoryCgroup::limit_hit() const { return false; }

void MemoryCgroup::kill_all() const {}
