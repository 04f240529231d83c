// The system calls a solution is refused on Linux, by a seccomp filter set
// just before its exec: those that would reach beyond its box or outlive
// it (the kernel's keyrings, kept per user from one run to the next), and
// those that only widen the kernel a solution can reach (new namespaces,
// mounts, BPF, performance counters). A contest's solution needs none.
#pragma once

// Sets the filter on this process and what it starts; false when the
// kernel refuses it.
bool refuse_box_system_calls();
