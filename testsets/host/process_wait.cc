// process_wait.h on a POSIX host.
#include "testsets/host/process_wait.h"

#include <sys/wait.h>

#include <cassert>
#include <cerrno>

bool wait_for_exit(int pid, int* status, rusage* usage) {
  assert(pid > 0 && status != nullptr);
  for (;;) {
    const pid_t ended =
        usage != nullptr ? ::wait4(pid, status, 0, usage) : ::waitpid(pid, status, 0);
    if (ended >= 0) return true;
    // A signal handled during the wait fails the call with EINTR while the child is still
    // uncollected, so the wait is made again.
    if (errno != EINTR) return false;
  }
}
