// The program's start in its box, the same on every POSIX host, and the run
// in the host's own view.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "testsets/host/process_wait.h"
#include "testsets/launch/box.h"
#include "testsets/launch/box_host.h"

namespace {

// Open files a solution may hold at once.
constexpr rlim_t kOpenFiles = 256;

// A bound in the host's own width: one past what rlim_t holds (four
// gibibytes and more, where it has 32 bits) is no bound at all, not the
// bound's low bits.
rlim_t host_bound(std::uint64_t value) {
  return value >= static_cast<std::uint64_t>(RLIM_INFINITY) ? RLIM_INFINITY
                                                            : static_cast<rlim_t>(value);
}

void set_limit(int resource, std::uint64_t soft, std::uint64_t hard) {
  const rlimit limit{host_bound(soft), host_bound(hard)};
  if (::setrlimit(resource, &limit) != 0) ::_exit(127);
}

void set_limits(const BoxRequest& request) {
  set_limit(RLIMIT_CPU, request.cpu_seconds, request.cpu_seconds + 1);
  set_limit(RLIMIT_FSIZE, request.file_bytes, request.file_bytes);
  set_limit(RLIMIT_CORE, 0, 0);
  set_limit(RLIMIT_NOFILE, kOpenFiles, kOpenFiles);
  if (request.address_bytes != 0)
    set_limit(RLIMIT_AS, request.address_bytes, request.address_bytes);
  // The stack as large as the hard bound allows (unbounded as a rule): the
  // memory limit bounds it. A soft bound of the memory limit itself would
  // be every thread's default stack, which a few threads would exhaust.
  rlimit stack{};
  if (::getrlimit(RLIMIT_STACK, &stack) == 0)
    set_limit(RLIMIT_STACK, stack.rlim_max, stack.rlim_max);
#ifdef RLIMIT_NPROC
  if (request.processes > 0) set_limit(RLIMIT_NPROC, request.processes, request.processes);
#endif
}

// Every signal back to its default, none blocked: the launcher's own
// choices are not the solution's.
void default_signals() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) ::signal(signal, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The box's user and group in place of root's, with no supplementary group.
void become_box_user(const BoxRequest& request) {
  if (request.user < 0) return;
  if (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(request.group)) != 0 ||
      ::setuid(static_cast<uid_t>(request.user)) != 0)
    ::_exit(127);
  // Root's ids must be gone for good, the saved ones too.
  if (::setuid(0) == 0 || ::getuid() != static_cast<uid_t>(request.user)) ::_exit(127);
}

}  // namespace

[[noreturn]] void become_program(const BoxRequest& request, const char* home) {
  // A session of its own inside the box; in the host's view it stays in
  // the launcher's, the process group the tool kills whole.
  if (request.own_view) ::setsid();
  default_signals();
  set_limits(request);
  drop_host_privileges_before_user_change();
  become_box_user(request);
  drop_host_privileges_after_user_change();
  close_descriptors_from(3);
  if (::chdir(home) != 0) ::_exit(127);
  const std::string home_word = std::string("HOME=") + home;
  char* environment[] = {const_cast<char*>("PATH=/usr/local/bin:/usr/bin:/bin"),
                         const_cast<char*>(home_word.c_str()), const_cast<char*>("LANG=C.UTF-8"),
                         nullptr};
  std::vector<char*> arguments;
  for (const std::string& word : request.command)
    arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  ::execve(arguments[0], arguments.data(), environment);
  ::_exit(127);
}

bool run_in_host_view(const BoxRequest& request, BoxEnd* end) {
  const pid_t pid = ::fork();
  if (pid < 0) {
    end->error = std::string("cannot start the solution: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) become_program(request, request.folder.c_str());
  if (!wait_for_exit(pid, &end->status, &end->usage)) {
    end->error = std::string("cannot wait for the solution: ") + std::strerror(errno);
    return false;
  }
  end->started = true;
  return true;
}
