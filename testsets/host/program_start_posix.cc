#include "testsets/host/program_start.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "testsets/host/interruption.h"

namespace {

// Where the descriptors wait, close-on-exec, while they are moved to their
// numbers: above any number one is given as.
constexpr int kAside = 64;

// Writes the decimal pid into fd without the C library's formatting.
void join_cgroup(int fd) {
  char digits[24];
  int length = 0;
  for (long pid = ::getpid(); pid > 0; pid /= 10)
    digits[length++] = static_cast<char>('0' + pid % 10);
  char text[24];
  for (int k = 0; k < length; ++k) text[k] = digits[length - 1 - k];
  if (::write(fd, text, length) != length) ::_exit(126);
}

// In the child, before its exec: system calls alone, on what the parent
// made ready.
[[noreturn]] void become_started_program(const ProgramStart& start, char* const* argv,
                                         InterruptionsHeld& held) {
  if (start.own_session) ::setsid();
  held.restore_defaults_in_child();
  ::signal(SIGPIPE, SIG_DFL);
  if (start.cgroup_procs >= 0) join_cgroup(start.cgroup_procs);
  // Aside first, so that no descriptor is overwritten before it is moved.
  int aside[16];
  const std::size_t count = start.descriptors.size();
  if (count > sizeof aside / sizeof aside[0]) ::_exit(126);
  for (std::size_t k = 0; k < count; ++k) {
    aside[k] = ::fcntl(start.descriptors[k].first, F_DUPFD_CLOEXEC, kAside);
    if (aside[k] < 0) ::_exit(126);
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (::dup2(aside[k], start.descriptors[k].second) < 0) ::_exit(126);
  }
  ::execv(argv[0], argv);
  ::_exit(127);
}

}  // namespace

pid_t start_program(const ProgramStart& start, std::string* error) {
  std::vector<char*> argv;
  for (const std::string& word : start.words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  {
    // Until the child has the signals' defaults, a signal sent to it must
    // wait: the run's handler would take it for the tool's.
    InterruptionsHeld held;
    pid = ::vfork();
    if (pid == 0) become_started_program(start, argv.data(), held);
  }
  if (pid < 0) *error = std::string("cannot start ") + start.words[0] + ": " + std::strerror(errno);
  return pid;
}
