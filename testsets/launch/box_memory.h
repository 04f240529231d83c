// The memory a box's processes hold together, where no cgroup bounds it:
// looked at by the box's init every few milliseconds, from its own /proc
// (which shows the box's processes alone) and the box's tmpfs. A run past
// the bound is ended there; between two looks a process is still bounded
// by its own address-space limit.
#pragma once

#include <cstdint>

// The bytes in use now: each process's resident memory that is its own
// (resident less shared pages), and what the box's tmpfs holds (/box,
// /tmp and /dev/shm together).
std::uint64_t box_memory_in_use();

// How often the init looks, in milliseconds.
constexpr long kMemoryLookMilliseconds = 5;
