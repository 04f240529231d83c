// Collecting ended children without waiting for them. A child whose work is
// done, and said so, may still take the kernel a while to end (a box's
// namespaces going, which waits for every processor to pass a quiet
// point); the caller hands it here and goes on, and one thread of the
// tool's collects such children as they end.
#pragma once

#include <sys/types.h>

// pid is a child of this process that will end by itself (or was killed).
void collect_later(pid_t pid);
