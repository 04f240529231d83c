// testsets-launcher REPORT_FD PROGRAM [ARGUMENT ...]: the small process a
// solution is started from. The kernel counts the resident set a process
// had before its exec into its peak, so a solution started straight from
// the tool (or from a large test) would show the tool's memory as its own;
// started from this program, it begins from a few pages. It runs PROGRAM
// as its child, waits for it and writes its exit status, CPU time and peak
// to REPORT_FD as one line: "STATUS USER_US SYSTEM_US MAXRSS_KIB".
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "testsets/host/process_wait.h"

int main(int argc, char** argv) {
  if (argc < 3) return 125;
  const int report = std::atoi(argv[1]);
  ::fcntl(report, F_SETFD, FD_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid < 0) return 126;
  if (pid == 0) {
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (!wait_for_exit(pid, &status, &usage)) return 126;
  char line[128];
  const int length = std::snprintf(
      line, sizeof line, "%d %lld %lld %ld\n", status,
      static_cast<long long>(usage.ru_utime.tv_sec) * 1000000 + usage.ru_utime.tv_usec,
      static_cast<long long>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec,
      usage.ru_maxrss);
  if (::write(report, line, static_cast<std::size_t>(length)) != length) return 126;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
