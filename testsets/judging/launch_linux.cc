// The launch on Linux (and, without the cgroup and the sandbox, any POSIX
// host): fork, limits set in the child before exec, a pidfd watched against
// the wall clock and the tool's interruptions, and the group killed after.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include "testsets/host/child_process.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/posix_calls.h"
#include "testsets/host/process_wait.h"
#include "testsets/judging/launch.h"
#include "testsets/judging/memory_cgroup.h"

namespace {

bool sandbox_disabled = false;
bool cgroup_disabled = false;

double now_seconds() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The bwrap found on PATH, or empty.
std::string bwrap_path() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string candidate = folders.substr(start, end - start) + "/bwrap";
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// The words before the solution's own that run it in the sandbox.
// The words that run launcher (when there is one) and the solution in the
// sandbox. With the launcher inside, the sandbox has a process namespace of
// its own: the solution sees and may signal no process of the host, and the
// launcher, whose wait sees the solution's CPU time, reports it. Without
// one it shares the host's, since bwrap's own first process would keep that
// time from this process's wait.
std::vector<std::string> sandbox_words(const std::string& bwrap, const std::string& launcher,
                                       const Launch& launch) {
  std::vector<std::string> words{bwrap,
                                 "--ro-bind",
                                 "/",
                                 "/",
                                 "--dev",
                                 "/dev",
                                 "--proc",
                                 "/proc",
                                 "--unshare-user-try",
                                 "--unshare-ipc",
                                 "--unshare-net",
                                 "--unshare-uts",
                                 "--unshare-cgroup-try",
                                 "--die-with-parent"};
  // The folder the scratch folder stands in holds the run's tests and their
  // answers: out of sight, wherever TMPDIR puts it. The rest of /tmp stays
  // in view, read-only like the whole system, since a solution (or the
  // interpreter a script names) may stand there and reach files beside it.
  std::error_code failure;
  const std::string scratch = std::filesystem::absolute(launch.scratch_folder, failure).string();
  const std::string work = scratch.substr(0, scratch.rfind('/'));
  if (!work.empty()) words.insert(words.end(), {"--tmpfs", work});
  for (const std::string& file : launch.visible_files) {
    words.insert(words.end(), {"--ro-bind", file, file});
  }
  if (!launcher.empty())
    words.insert(words.end(), {"--unshare-pid", "--ro-bind", launcher, launcher});
  words.insert(words.end(), {"--bind", scratch, scratch, "--chdir", scratch, "--"});
  return words;
}

// Whether bwrap runs a program here, tried once.
Isolation probe_isolation() {
  Isolation found;
  const std::string bwrap = host_has_namespaces() ? bwrap_path() : std::string();
  if (!host_has_namespaces()) {
    found.sandbox_note = "no namespaces on this host for bwrap";
  } else if (bwrap.empty()) {
    found.sandbox_note = "bwrap is not installed";
  } else {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = File::open_to_write("/dev/null").release();
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl(bwrap.c_str(), "bwrap", "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc",
              "--unshare-user-try", "--unshare-ipc", "--unshare-net", "--unshare-uts",
              "--unshare-cgroup-try", "--die-with-parent", "--", "/bin/true",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    if (pid > 0 && wait_for_exit(pid, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      found.sandbox = true;
      found.sandbox_note = "bwrap (" + bwrap + ")";
    } else {
      found.sandbox_note = bwrap + " cannot make its namespaces here (user namespaces refused?)";
    }
  }
  std::string note;
  found.cgroup = MemoryCgroup::can_be_made(&note);
  found.cgroup_note = found.cgroup ? "a memory cgroup per run" : note;
  found.limits_note = "process group, resource limits";
  return found;
}

// The descriptor the launcher is given its report's pipe on.
constexpr int kReportDescriptor = 3;

// The launcher (launcher_main.cc): TESTSETS_LAUNCHER, else the one beside
// the tool; empty when there is none, and solutions start from the tool.
const std::string& launcher_path() {
  static const std::string path = [] {
    const char* named = std::getenv("TESTSETS_LAUNCHER");
    if (named != nullptr && *named != '\0') return std::string(named);
    std::string beside = own_program_path();
    if (beside.empty()) return beside;
    beside = beside.substr(0, beside.rfind('/') + 1) + "testsets-launcher";
    return ::access(beside.c_str(), X_OK) == 0 ? beside : std::string();
  }();
  return path;
}

// The launcher's report of its child: wait status, CPU time, peak.
struct LauncherReport {
  int status = 0;
  rusage usage{};
};

// Reads the launcher's one line from fd; false when it wrote none (it was
// killed first).
bool read_report(int fd, LauncherReport* report) {
  char line[128];
  const std::size_t length = read_some(fd, line, sizeof line - 1);
  if (length == 0) return false;
  line[length] = '\0';
  long long user = 0, system = 0;
  long maxrss = 0;
  if (std::sscanf(line, "%d %lld %lld %ld", &report->status, &user, &system, &maxrss) != 4)
    return false;
  report->usage.ru_utime = {static_cast<time_t>(user / 1000000),
                            static_cast<suseconds_t>(user % 1000000)};
  report->usage.ru_stime = {static_cast<time_t>(system / 1000000),
                            static_cast<suseconds_t>(system % 1000000)};
  report->usage.ru_maxrss = maxrss;
  return true;
}

// What the child needs, made before the fork: after it only
// async-signal-safe calls are made.
struct Prepared {
  std::vector<std::string> words;
  std::vector<char*> argv;
  bool sandboxed = false;
  int input = -1;
  int output = -1;
  int null = -1;
  int cgroup_procs = -1;
  int report[2] = {-1, -1};  // the launcher's report: read end, write end
  std::string folder;
  rlimit cpu{}, address{}, file_size{}, core{0, 0};
  bool limit_address = true;
};

void close_prepared(Prepared& prepared) {
  for (int* fd : {&prepared.input, &prepared.output, &prepared.null, &prepared.cgroup_procs,
                  &prepared.report[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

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

[[noreturn]] void become_solution(const Prepared& prepared, InterruptionsHeld& held) {
  // A session of its own: a process group the tool kills whole, and no
  // controlling terminal to read or type into.
  ::setsid();
  held.restore_defaults_in_child();
  ::signal(SIGPIPE, SIG_DFL);
  if (prepared.cgroup_procs >= 0) join_cgroup(prepared.cgroup_procs);
  if (::dup2(prepared.input, 0) < 0 || ::dup2(prepared.output, 1) < 0 ||
      ::dup2(prepared.null, 2) < 0)
    ::_exit(126);
  // The launcher writes its report to descriptor 3.
  if (prepared.report[1] == kReportDescriptor) {
    ::fcntl(kReportDescriptor, F_SETFD, 0);
  } else if (prepared.report[1] >= 0 && ::dup2(prepared.report[1], kReportDescriptor) < 0) {
    ::_exit(126);
  }
  if (!prepared.folder.empty() && ::chdir(prepared.folder.c_str()) != 0) ::_exit(126);
  ::setrlimit(RLIMIT_CPU, &prepared.cpu);
  ::setrlimit(RLIMIT_FSIZE, &prepared.file_size);
  ::setrlimit(RLIMIT_CORE, &prepared.core);
  if (prepared.limit_address) ::setrlimit(RLIMIT_AS, &prepared.address);
  ::execv(prepared.argv[0], prepared.argv.data());
  ::_exit(127);
}

bool prepare(const Launch& launch, const Isolation& isolation, bool use_cgroup,
             const MemoryCgroup& cgroup, Prepared& prepared, std::string* error) {
  const std::string& launcher = launcher_path();
  if (!launcher.empty() && !open_pipe(prepared.report, true)) {
    *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  prepared.sandboxed = isolation.sandbox && !sandbox_disabled;
  if (prepared.sandboxed) prepared.words = sandbox_words(bwrap_path(), launcher, launch);
  if (!launcher.empty()) {
    prepared.words.insert(prepared.words.end(), {launcher, std::to_string(kReportDescriptor)});
  }
  prepared.words.insert(prepared.words.end(), launch.command.begin(), launch.command.end());
  for (std::string& word : prepared.words) prepared.argv.push_back(word.data());
  prepared.argv.push_back(nullptr);
  prepared.input = File::open_to_read(launch.input_path).release();
  prepared.output = File::create(launch.output_path).release();
  prepared.null = File::open_to_write("/dev/null").release();
  if (use_cgroup) prepared.cgroup_procs = File::open_to_write(cgroup.procs_path()).release();
  if (prepared.input < 0 || prepared.output < 0 || prepared.null < 0 ||
      (use_cgroup && prepared.cgroup_procs < 0)) {
    *error = std::string("cannot open the run's files: ") + std::strerror(errno);
    close_prepared(prepared);
    if (prepared.report[0] >= 0) ::close(prepared.report[0]);
    return false;
  }
  // With the sandbox, bwrap takes the solution to its folder.
  prepared.folder = prepared.sandboxed ? std::string() : launch.scratch_folder;
  const auto seconds = static_cast<rlim_t>(std::ceil(launch.limits.time_seconds));
  prepared.cpu = {seconds + 1, seconds + 2};
  prepared.file_size = {launch.limits.output_bytes + 1, launch.limits.output_bytes + 1};
  prepared.address = {launch.limits.memory_bytes, launch.limits.memory_bytes};
  // The cgroup bounds what is used; an address-space bound would refuse
  // what is only reserved.
  prepared.limit_address = !use_cgroup;
  return true;
}

// Waits until the child ends, the wall clock runs out or the tool is
// interrupted; true when the child has ended (not yet collected).
enum class WaitEnd { kEnded, kWallClock, kInterrupted };
WaitEnd wait_for(pid_t pid, double deadline) {
  const int pidfd = open_process_descriptor(pid);
  WaitEnd end = WaitEnd::kEnded;
  for (;;) {
    const double left = deadline - now_seconds();
    if (left <= 0) {
      end = WaitEnd::kWallClock;
      break;
    }
    if (pidfd < 0) {
      // No pidfd: look every millisecond.
      siginfo_t info{};
      if (::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
        break;
      if (interruption() != 0) {
        end = WaitEnd::kInterrupted;
        break;
      }
      ::usleep(1000);
      continue;
    }
    pollfd watched[2] = {{pidfd, POLLIN, 0}, {interruption_descriptor(), POLLIN, 0}};
    const int timeout = static_cast<int>(std::ceil(left * 1000));
    // A poll a signal cuts short goes round again, with the time left.
    ::poll(watched, watched[1].fd >= 0 ? 2 : 1, timeout);
    if (watched[0].revents != 0) break;
    if (interruption() != 0) {
      end = WaitEnd::kInterrupted;
      break;
    }
  }
  if (pidfd >= 0) ::close(pidfd);
  return end;
}

// How the process ended, its CPU time and its peak, from its wait.
void record_end(int status, const rusage& usage, bool sandboxed, RunFigures& figures) {
  if (WIFSIGNALED(status)) {
    figures.signal = WTERMSIG(status);
  } else if (WIFEXITED(status)) {
    figures.exit_status = WEXITSTATUS(status);
    // bwrap ends with 128 + the signal that ended the solution.
    if (sandboxed && figures.exit_status > 128 && figures.exit_status < 128 + 65) {
      figures.signal = figures.exit_status - 128;
      figures.exit_status = -1;
    }
  }
  figures.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  figures.peak_bytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

}  // namespace

const Isolation& host_isolation() {
  static const Isolation found = probe_isolation();
  return found;
}

void disable_isolation(bool sandbox, bool cgroup) {
  sandbox_disabled = sandbox;
  cgroup_disabled = cgroup;
}

namespace {

// Starts the prepared child; its pid, or -1 with error set.
pid_t start_solution(Prepared& prepared, std::string* error) {
  pid_t pid;
  {
    InterruptionsHeld held;
    // vfork: the child borrows this process's memory until its exec, so it
    // copies no page tables. It makes system calls only.
    pid = ::vfork();
    if (pid == 0) become_solution(prepared, held);
  }
  close_prepared(prepared);
  if (pid < 0) {
    if (prepared.report[0] >= 0) ::close(prepared.report[0]);
    *error = std::string("cannot start the solution: ") + std::strerror(errno);
  }
  return pid;
}

// Collects the ended (or killed) child, kills what it left, and takes its
// figures: the launcher's report where it wrote one, else the wait's.
void collect(pid_t pid, Prepared& prepared, const MemoryCgroup* cgroup, RunFigures& figures) {
  int status = 0;
  rusage usage{};
  wait_for_exit(pid, &status, &usage);
  // Whatever it started and left behind goes with it.
  ::kill(-pid, SIGKILL);
  if (cgroup != nullptr) cgroup->kill_all();
  LauncherReport report;
  if (prepared.report[0] >= 0) {
    if (read_report(prepared.report[0], &report)) {
      status = report.status;
      usage = report.usage;
    }
    ::close(prepared.report[0]);
  }
  record_end(status, usage, prepared.sandboxed, figures);
  // The cgroup measures every process of the solution from nothing.
  if (cgroup != nullptr) {
    figures.peak_bytes = cgroup->peak_bytes();
    figures.memory_limit_hit = cgroup->limit_hit();
  }
}

}  // namespace

RunFigures launch_solution(const Launch& launch, std::string* error) {
  RunFigures figures;
  const Isolation& isolation = host_isolation();
  MemoryCgroup cgroup;
  std::string cgroup_error;
  const bool use_cgroup = isolation.cgroup && !cgroup_disabled &&
                          cgroup.make(launch.limits.memory_bytes, &cgroup_error);
  Prepared prepared;
  if (!prepare(launch, isolation, use_cgroup, cgroup, prepared, error)) return figures;
  const double start = now_seconds();
  const pid_t pid = start_solution(prepared, error);
  if (pid < 0) return figures;
  figures.started = true;
  const WaitEnd end = wait_for(pid, start + launch.limits.wall_seconds());
  if (end != WaitEnd::kEnded) ::kill(-pid, SIGKILL), ::kill(pid, SIGKILL);
  figures.wall_clock_stopped = end == WaitEnd::kWallClock;
  figures.interrupted = end == WaitEnd::kInterrupted;
  collect(pid, prepared, use_cgroup ? &cgroup : nullptr, figures);
  figures.wall_seconds = now_seconds() - start;
  struct stat written;
  if (::stat(launch.output_path.c_str(), &written) == 0)
    figures.output_bytes = static_cast<std::uint64_t>(written.st_size);
  return figures;
}
