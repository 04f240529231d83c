// Linux's own calls behind posix_calls.h: pipe2, posix_openpt with
// O_CLOEXEC, cfmakeraw, renameat2's RENAME_EXCHANGE (Linux 3.15 on; a file
// system without it answers EINVAL), pidfd_open (Linux 5.3 on) and the
// program's own path from /proc/self/exe, and sync_file_range.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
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

int open_process_descriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  errno = ENOSYS;
  return -1;
#endif
}

std::string own_program_path() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

void note_program_word(const char*) {}

bool host_has_namespaces() { return true; }

void start_writing_out(int descriptor) {
  // A failure loses nothing: the sync that follows writes what is left.
  ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}
