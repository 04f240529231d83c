// testsets-launcher REPORT_FD [BOX WORDS] -- PROGRAM [ARGUMENT ...]: the
// process a solution is started from, with the caller's privileges, outside
// all the solution can reach. It makes the box the words describe
// (box_words in box.h), runs PROGRAM in it, waits until every process of the
// run has ended and writes one line to REPORT_FD: "STATUS USER_US SYSTEM_US
// MAXRSS_KIB" (the program's wait status, the CPU time of every process of
// the run, the largest peak among them), or "error WHY" when the box could
// not be made. The kernel counts the resident set a process had before its
// exec into its peak, so the solution is started from this small program,
// not from the tool.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "testsets/launch/box.h"
#include "testsets/launch/box_host.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--hold-box") == 0) return hold_box(argv[2]);
  // The probe of a box: a program built as the solutions are runs in it.
  if (argc == 2 && std::strcmp(argv[1], "--probe") == 0) return 0;
  BoxRequest request;
  if (!read_box_words(argc - 1, argv + 1, &request)) return 125;
  // The words held the host's paths; the box's /proc shows its first
  // process's command line, so they go, and the program's own name alone
  // stays.
  for (int k = 1; k < argc; ++k) std::memset(argv[k], 0, std::strlen(argv[k]));
  const std::size_t length = std::strlen(argv[0]);
  if (const char* name = std::strrchr(argv[0], '/')) {
    const std::size_t kept = std::strlen(name + 1);
    std::memmove(argv[0], name + 1, kept);
    std::memset(argv[0] + kept, 0, length - kept);
  }
  const int report = request.report_descriptor;
  // Nothing of the caller's beyond the standard three, the report and the
  // network's holder.
  close_descriptors_from(request.joins_box ? kHolderDescriptor + 1 : report + 1);
  ::fcntl(report, F_SETFD, FD_CLOEXEC);
  // Opened now: the box's namespaces hide the cgroups once entered.
  const int leave = request.leave_cgroup_to.empty()
                        ? -1
                        : ::open(request.leave_cgroup_to.c_str(), O_WRONLY | O_CLOEXEC);
  BoxEnd end;
  if (request.own_view) {
    run_in_own_view(request, &end);
  } else {
    run_in_host_view(request, &end);
  }
  if (leave >= 0) {
    const std::string pid = std::to_string(::getpid());
    if (::write(leave, pid.data(), pid.size()) < 0) {
      // Left in the run's cgroup: the tool removes it once this ends.
    }
  }
  const std::string line = box_end_line(end);
  if (::write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 126;
  return end.started ? 0 : 125;
}
