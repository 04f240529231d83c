// The launch on Linux (and, without the cgroup and the box's own view, any
// POSIX host): testsets-launcher started under the run's cgroup, a pidfd
// watched against the wall clock and the tool's interruptions, the
// launcher's report read back, and everything of the run killed after.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "testsets/host/child_process.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/late_collection.h"
#include "testsets/host/paths.h"
#include "testsets/host/posix_calls.h"
#include "testsets/host/process_wait.h"
#include "testsets/host/program_start.h"
#include "testsets/launch/box.h"
#include "testsets/launch/launch.h"
#include "testsets/launch/memory_cgroup.h"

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

namespace {

bool sandbox_disabled = false;
bool cgroup_disabled = false;
long first_box_id = kFirstBoxId;

// The descriptor the launcher is given its report's pipe on.
constexpr int kReportDescriptor = 3;

double now_seconds() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool as_root() { return ::geteuid() == 0; }

// The namespaces each worker's boxes join, made once and held for the
// tool's life by a launcher in hold mode: its network of loopback alone and
// the template of its view. Its pidfd, or -1 where none could be held (the
// box then makes its own). A worker's tests never overlap, so none reaches
// another through them, and nothing of a test's outlives its processes
// there: the template is read-only, and each run mounts its own scratch.
class BoxHolders {
 public:
  int descriptor_for(int box) {
    std::lock_guard<std::mutex> hold(lock_);
    if (held_.size() <= static_cast<std::size_t>(box)) held_.resize(box + 1, kNotTried);
    if (held_[box] == kNotTried) held_[box] = start_holder();
    return held_[box];
  }

 private:
  static constexpr int kNotTried = -2;

  // The holder's pidfd once it says it is ready; its standard input is a
  // pipe this process keeps open to its end. Its root's host folder is
  // removed then: the holder's mount stands on it in its namespace alone.
  static int start_holder() {
    const std::string& launcher = launcher_path();
    PrivateFolder folder;
    std::string error;
    int input[2], ready[2];
    if (launcher.empty() || !folder.create_temporary("testsets-box.", &error)) return -1;
    if (!open_pipe(input, false)) return -1;
    if (!open_pipe(ready, false)) {
      ::close(input[0]), ::close(input[1]);
      return -1;
    }
    const pid_t pid = start_program(
        {{launcher, "--hold-box", folder.path()}, {{input[0], 0}, {ready[1], 1}}}, &error);
    ::close(input[0]);
    ::close(ready[1]);
    char said[8] = {};
    const bool is_ready = pid > 0 && read_some(ready[0], said, sizeof said - 1) > 0 &&
                          std::strncmp(said, "ready", 5) == 0;
    ::close(ready[0]);
    const int pidfd = is_ready ? open_process_descriptor(pid) : -1;
    if (pidfd < 0) {
      ::close(input[1]);
      int status = 0;
      if (pid > 0) ::kill(pid, SIGKILL), wait_for_exit(pid, &status);
      return -1;
    }
    return pidfd;  // input[1] stays open, and with it the holder
  }

  std::mutex lock_;
  std::vector<int> held_;
};

BoxHolders box_holders;

// The box the launcher is asked for.
BoxRequest box_request(const Launch& launch, bool own_view, bool use_cgroup,
                       const std::string& cgroup_parent_procs, int holder) {
  BoxRequest request;
  request.report_descriptor = kReportDescriptor;
  request.own_view = own_view;
  // A user of its own where its view is its own too: in the host's view it
  // could not reach its program and folder.
  if (own_view) request.user = request.group = box_user_id(launch.box);
  request.shown_files = launch.visible_files;
  request.command = launch.command;
  // Its files named from the root: in the host's view the program starts in
  // its own folder, where a name relative to the tool's would lead nowhere.
  for (std::string& file : request.shown_files) {
    if (file.empty() || file[0] == '/') continue;
    const std::string absolute = absolute_path(file);
    for (std::string& word : request.command) {
      if (word == file) word = absolute;
    }
    file = absolute;
  }
  request.folder = launch.scratch_folder;
  request.writable_box = launch.writable_folder;
  if (!own_view && !launch.writable_folder.empty()) request.folder = launch.writable_folder;
  const Limits& limits = launch.limits;
  request.scratch_bytes = limits.memory_bytes;
  request.cpu_seconds = static_cast<std::uint64_t>(std::ceil(limits.time_seconds)) + 1;
  request.file_bytes = limits.output_bytes + 1;
  // The cgroup bounds what is used; an address-space bound would refuse
  // what is only reserved. Where the box's init watches the memory, the
  // address space is a backstop at twice the limit, so that a run that
  // touches more than the limit is seen doing so (MLE) rather than refused
  // an allocation outright (a crash).
  request.address_bytes = use_cgroup ? 0
                          : own_view ? 2 * limits.memory_bytes + limits.address_slack_bytes
                                     : limits.memory_bytes + limits.address_slack_bytes;
  // In a user namespace of its own the box's init and the solution count
  // among the user's processes; as root the box user has only the run's.
  // In the host's view the user's count holds every process it has, the
  // solution's few among them: no bound there.
  request.processes = own_view ? limits.processes + (as_root() ? 0 : 2) : 0;
  if (use_cgroup) request.leave_cgroup_to = cgroup_parent_procs;
  request.joins_box = own_view && holder >= 0;
  // Without a cgroup the box's init holds the whole tree to the bound.
  request.watched_memory_bytes = own_view && !use_cgroup ? limits.memory_bytes : 0;
  return request;
}

// What the launcher is started with.
struct Prepared {
  std::vector<std::string> words;
  int input = -1;
  int output = -1;
  int errors = -1;
  int cgroup_procs = -1;
  int report[2] = {-1, -1};  // the launcher's report: read end, write end
  int holder = -1;           // the worker's box holder (not the child's to close)
};

void close_child_ends(Prepared& prepared) {
  for (int* fd : {&prepared.input, &prepared.output, &prepared.errors, &prepared.cgroup_procs,
                  &prepared.report[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

bool open_files(const Launch& launch, const MemoryCgroup* cgroup, Prepared& prepared) {
  prepared.input = File::open_to_read(launch.input_path).release();
  prepared.output = File::create(launch.output_path).release();
  if (launch.errors_path == launch.output_path) {
    prepared.errors = prepared.output < 0 ? -1 : ::fcntl(prepared.output, F_DUPFD_CLOEXEC, 3);
  } else {
    prepared.errors = launch.errors_path.empty() ? File::open_to_write("/dev/null").release()
                                                 : File::create(launch.errors_path).release();
  }
  if (cgroup != nullptr)
    prepared.cgroup_procs = File::open_to_write(cgroup->procs_path()).release();
  return prepared.input >= 0 && prepared.output >= 0 && prepared.errors >= 0 &&
         (cgroup == nullptr || prepared.cgroup_procs >= 0);
}

bool prepare(const Launch& launch, const BoxRequest& request, const MemoryCgroup* cgroup,
             Prepared& prepared, std::string* error) {
  const std::string& launcher = launcher_path();
  if (launcher.empty()) {
    *error = "testsets-launcher is not beside the tool";
    return false;
  }
  if (!open_pipe(prepared.report, false)) {
    *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  prepared.words = box_words(request);
  prepared.words.insert(prepared.words.begin(), launcher);
  if (!open_files(launch, cgroup, prepared)) {
    *error = std::string("cannot open the run's files: ") + std::strerror(errno);
    close_child_ends(prepared);
    ::close(prepared.report[0]);
    return false;
  }
  return true;
}

// Waits until the launcher has reported (the run is over, though its own
// end may take the kernel a while more), or ends, or the wall clock runs
// out, or the tool is interrupted. What it reported is appended to report.
enum class WaitEnd { kReported, kEnded, kWallClock, kInterrupted };
WaitEnd wait_for(pid_t pid, int report_fd, double deadline, std::string* report) {
  const int pidfd = open_process_descriptor(pid);
  WaitEnd end = WaitEnd::kEnded;
  for (;;) {
    const double left = deadline - now_seconds();
    if (left <= 0) {
      end = WaitEnd::kWallClock;
      break;
    }
    pollfd watched[3] = {
        {report_fd, POLLIN, 0}, {interruption_descriptor(), POLLIN, 0}, {pidfd, POLLIN, 0}};
    // Without a pidfd the launcher's end is looked for every millisecond.
    const int timeout = pidfd < 0 ? 1 : static_cast<int>(std::ceil(left * 1000));
    // A poll a signal cuts short goes round again, with the time left.
    ::poll(watched, pidfd >= 0 ? 3 : 2, timeout);
    if (watched[0].revents != 0) {
      char block[512];
      const std::size_t got = read_some(report_fd, block, sizeof block);
      report->append(block, got);
      if (got == 0 || report->find('\n') != std::string::npos) {
        end = got == 0 ? WaitEnd::kEnded : WaitEnd::kReported;
        break;
      }
    }
    if (interruption() != 0) {
      end = WaitEnd::kInterrupted;
      break;
    }
    siginfo_t info{};
    if ((pidfd >= 0 && watched[2].revents != 0) ||
        (pidfd < 0 && ::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid))
      break;
  }
  if (pidfd >= 0) ::close(pidfd);
  return end;
}

// Reads the rest of the launcher's one line after report; false when it
// wrote none (it was killed first).
bool read_report(int fd, std::string report, BoxEnd* end) {
  char block[512];
  for (std::size_t got;
       report.find('\n') == std::string::npos && (got = read_some(fd, block, sizeof block)) > 0;)
    report.append(block, got);
  return !report.empty() && read_box_end_line(report, end);
}

// How the process ended, its CPU time and its peak, from its wait.
void record_end(int status, const rusage& usage, RunFigures& figures) {
  if (WIFSIGNALED(status)) {
    figures.signal = WTERMSIG(status);
  } else if (WIFEXITED(status)) {
    figures.exit_status = WEXITSTATUS(status);
  }
  figures.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  figures.peak_bytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

// Starts the prepared launcher in a session of its own (a process group
// the tool kills whole, no terminal) and the run's cgroup; its pid, or -1
// with error set.
pid_t start_launcher(Prepared& prepared, std::string* error) {
  ProgramStart start{prepared.words,
                     {{prepared.input, 0},
                      {prepared.output, 1},
                      {prepared.errors, 2},
                      {prepared.report[1], kReportDescriptor}},
                     true,
                     prepared.cgroup_procs};
  if (prepared.holder >= 0) start.descriptors.emplace_back(prepared.holder, kHolderDescriptor);
  const pid_t pid = start_program(start, error);
  close_child_ends(prepared);
  if (pid < 0) ::close(prepared.report[0]);
  return pid;
}

// Collects the launcher, kills what the run left, and takes its figures
// from its report; false with error when it said the box could not be
// made. A launcher that reported is left to end by itself and collected
// later: its run is over, and the end of its namespaces takes the kernel
// milliseconds this run need not wait for. One killed first is collected
// now, its own wait standing in for the report.
bool collect(pid_t pid, WaitEnd waited, std::string report, Prepared& prepared,
             const MemoryCgroup* cgroup, RunFigures& figures, std::string* error) {
  int status = 0;
  rusage usage{};
  if (waited == WaitEnd::kReported) {
    collect_later(pid);
  } else {
    wait_for_exit(pid, &status, &usage);
  }
  // What the run left in the launcher's process group goes with it (in the
  // host's view, a child the solution left behind; the launcher itself has
  // reported, or ended).
  ::kill(-pid, SIGKILL);
  if (cgroup != nullptr) cgroup->kill_all();
  BoxEnd end;
  const bool reported = read_report(prepared.report[0], std::move(report), &end);
  ::close(prepared.report[0]);
  if (reported && !end.started) {
    *error = end.error;
    return false;
  }
  if (reported) status = end.status, usage = end.usage;
  record_end(status, usage, figures);
  if (cgroup != nullptr) {
    figures.peak_bytes = cgroup->peak_bytes();
    figures.memory_limit_hit = cgroup->limit_hit();
  } else if (reported) {
    figures.peak_bytes = std::max(figures.peak_bytes, end.tree_peak_bytes);
    figures.memory_limit_hit = end.memory_limit_hit;
  }
  return true;
}

// A writable folder given to the box's user for the run, and back to the
// tool's after.
class LentFolder {
 public:
  LentFolder(const std::string& folder, long user) : folder_(folder) {
    if (folder_.empty() || user < 0) return;
    ::stat(folder_.c_str(), &before_);
    lent_ = ::chown(folder_.c_str(), static_cast<uid_t>(user), static_cast<gid_t>(user)) == 0;
  }
  ~LentFolder() {
    if (lent_) ::chown(folder_.c_str(), before_.st_uid, before_.st_gid);
  }
  LentFolder(const LentFolder&) = delete;
  LentFolder& operator=(const LentFolder&) = delete;

 private:
  std::string folder_;
  struct stat before_ {};
  bool lent_ = false;
};

}  // namespace

void disable_isolation(bool sandbox, bool cgroup) {
  sandbox_disabled = sandbox;
  cgroup_disabled = cgroup;
}

std::string use_box_ids(long first, int count) {
  if (first < 1000 || first + count > 1L << 30)
    return "box ids from " + std::to_string(first) + " are out of range (1000 to 2^30)";
  for (long id = first; id < first + count; ++id) {
    if (const passwd* user = ::getpwuid(static_cast<uid_t>(id)))
      return "box id " + std::to_string(id) + " is the user " + user->pw_name + "'s";
    if (const group* group = ::getgrgid(static_cast<gid_t>(id)))
      return "box id " + std::to_string(id) + " is the group " + group->gr_name + "'s";
  }
  first_box_id = first;
  return {};
}

long box_user_id(int box) { return as_root() ? first_box_id + box : -1; }

RunFigures launch_solution(const Launch& launch, std::string* error) {
  const Isolation& isolation = host_isolation();
  return launch_isolated(launch, isolation.sandbox && !sandbox_disabled,
                         isolation.cgroup && !cgroup_disabled, error);
}

RunFigures launch_isolated(const Launch& launch, bool own_view, bool cgroup_wanted,
                           std::string* error) {
  RunFigures figures;
  MemoryCgroup cgroup;
  std::string cgroup_error;
  const bool use_cgroup = cgroup_wanted && cgroup.make(launch.limits.memory_bytes, &cgroup_error);
  // A writable folder is bound into a template of the box's own, from the
  // host's tree it still sees.
  const int holder = own_view && launch.joins_worker_box && launch.writable_folder.empty()
                         ? box_holders.descriptor_for(launch.box)
                         : -1;
  const BoxRequest request =
      box_request(launch, own_view, use_cgroup,
                  use_cgroup ? cgroup.parent_procs_path() : std::string(), holder);
  const LentFolder lent(launch.writable_folder, request.user);
  Prepared prepared;
  prepared.holder = holder;
  if (!prepare(launch, request, use_cgroup ? &cgroup : nullptr, prepared, error)) return figures;
  const double start = now_seconds();
  const pid_t pid = start_launcher(prepared, error);
  if (pid < 0) return figures;
  std::string report;
  const WaitEnd end =
      wait_for(pid, prepared.report[0], start + launch.limits.wall_seconds(), &report);
  if (end == WaitEnd::kWallClock || end == WaitEnd::kInterrupted)
    ::kill(-pid, SIGKILL), ::kill(pid, SIGKILL);
  figures.wall_clock_stopped = end == WaitEnd::kWallClock;
  figures.interrupted = end == WaitEnd::kInterrupted;
  if (!collect(pid, end, std::move(report), prepared, use_cgroup ? &cgroup : nullptr, figures,
               error))
    return figures;
  figures.started = true;
  figures.wall_seconds = now_seconds() - start;
  struct stat written;
  if (::stat(launch.output_path.c_str(), &written) == 0)
    figures.output_bytes = static_cast<std::uint64_t>(written.st_size);
  return figures;
}
