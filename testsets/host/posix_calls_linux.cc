// Linux's own calls behind posix_calls.h: pipe2, posix_openpt with
// O_CLOEXEC, cfmakeraw, and renameat2's RENAME_EXCHANGE (Linux 3.15 on; a
// file system without it answers EINVAL).
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "testsets/host/posix_calls.h"

bool open_pipe(int ends[2], bool nonblocking) {
  return ::pipe2(ends, O_CLOEXEC | (nonblocking ? O_NONBLOCK : 0)) == 0;
}

int open_terminal_near_side() { return ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC); }

void make_raw(termios& settings) { ::cfmakeraw(&settings); }

bool exchange_atomically(const char* first, const char* second, bool* supported) {
  *supported = true;
#ifdef RENAME_EXCHANGE
  if (::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE) == 0) return true;
  *supported = errno != EINVAL && errno != ENOSYS;
#else
  *supported = false;
#endif
  return false;
}
