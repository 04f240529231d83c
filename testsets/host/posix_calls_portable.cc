// POSIX.1-2008's calls alone behind posix_calls.h, for the hosts that have
// none of Linux's own (macOS, the BSDs): close-on-exec and nonblocking set
// with fcntl after the pipe or the terminal is opened (no other thread of the
// tool starts a program meanwhile), the raw terminal's flags set one by one,
// no atomic exchange of two folders (the caller exchanges them by renames) and
// no descriptor of a process (the caller looks by the clock), and no path of
// the program itself (run starts solutions from the tool, not its launcher)
// nor namespaces (run has no sandbox).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "testsets/host/posix_calls.h"

namespace {

bool add_flags(int descriptor, bool nonblocking) {
  if (::fcntl(descriptor, F_SETFD, FD_CLOEXEC) != 0) return false;
  if (!nonblocking) return true;
  const int flags = ::fcntl(descriptor, F_GETFL);
  return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

bool open_pipe(int ends[2], bool nonblocking) {
  if (::pipe(ends) != 0) return false;
  if (add_flags(ends[0], nonblocking) && add_flags(ends[1], nonblocking)) return true;
  const int saved = errno;
  ::close(ends[0]);
  ::close(ends[1]);
  errno = saved;
  return false;
}

int open_terminal_near_side() {
  const int near = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (near < 0 || add_flags(near, false)) return near;
  const int saved = errno;
  ::close(near);
  errno = saved;
  return -1;
}

void make_raw(termios& settings) {
  settings.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  settings.c_cflag |= CS8;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
}

bool exchange_atomically(const char*, const char*, bool* supported) {
  *supported = false;
  errno = ENOSYS;
  return false;
}

int open_process_descriptor(pid_t) {
  errno = ENOSYS;
  return -1;
}

namespace {
std::string program_word;
}  // namespace

void note_program_word(const char* word) { program_word = word != nullptr ? word : ""; }

// As a shell finds the program: a word with a slash names its file, one
// without is looked for in PATH's folders.
std::string own_program_path() {
  std::string found = program_word;
  if (found.empty()) return found;
  if (found.find('/') == std::string::npos) {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    found.clear();
    for (std::size_t start = 0; start <= folders.size();) {
      const std::size_t end = std::min(folders.find(':', start), folders.size());
      const std::string candidate = folders.substr(start, end - start) + "/" + program_word;
      if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
        found = candidate;
        break;
      }
      start = end + 1;
    }
  }
  char* real = found.empty() ? nullptr : ::realpath(found.c_str(), nullptr);
  const std::string path = real != nullptr ? real : "";
  std::free(real);
  return path;
}

bool host_has_namespaces() { return false; }

void start_writing_out(int) {}
