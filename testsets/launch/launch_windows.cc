// The launch on Windows: the solution is created suspended, put in a job
// object of its own before it runs, then resumed. The job bounds the CPU
// time and the committed memory of all its processes together, accounts
// their CPU time and peak, and is terminated whole after the solution ends,
// so nothing it started outlives the run. Every few milliseconds meanwhile
// the tool looks at the wall clock, its interruptions, the output file's
// size and the memory the job's processes hold, so that the run stays
// bounded where the job's own limits are not enforced (under Wine).
#include <windows.h>
// psapi.h after windows.h, whose types it takes.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "testsets/host/interruption.h"
#include "testsets/host/process_start_windows.h"
#include "testsets/host/windows_calls.h"
#include "testsets/launch/launch.h"

namespace {

// How often the run is looked at while it goes on.
constexpr DWORD kLookMilliseconds = 10;
// The exit code the tool ends a solution's processes with.
constexpr UINT kEndedByTheTool = 1;
// Windows counts times in units of 100 ns.
constexpr double kTimeUnitSeconds = 1e-7;

double now_seconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Wine names itself in ntdll; its job objects take limits without enforcing
// them and account no CPU time to the processes in them.
bool under_wine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

Isolation probe_isolation() {
  // A crash shows no dialog and starts no debugger: the error mode passes
  // to every child, and a solution's crash ends it at once with its
  // exception's status (where the job's own setting for it is not taken).
  ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  Isolation found;
  found.sandbox_note = "none on Windows";
  found.cgroup_note = "none on Windows";
  found.limits_note = under_wine()
                          ? "job object, its limits not enforced under Wine: memory and output "
                            "watched, the wall clock for CPU time"
                          : "job object: CPU time, memory, every process ended after";
  found.not_kept = {
      "a view of its own: the solution sees and reaches what its user may, the "
      "tests' answers, the host's files and the network among them",
      "a user of its own: it runs as the caller",
      "a bound on its processes' count, its open files and the files it writes "
      "beside its output"};
  return found;
}

// A handle closed with the object.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ~OwnedHandle() {
    if (is_open()) ::CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  bool is_open() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The job of one run and the port its news arrives on.
struct Job {
  OwnedHandle job;
  OwnedHandle port;
};

// A job that ends its processes when its last handle closes (should the
// tool itself end), lets no crash wait on an error dialog, and bounds the
// user time and committed memory of its processes together. The CPU bound
// is the limit's next whole second and one more, as on POSIX hosts: the
// verdict is judged from the accounting after.
bool make_job(const Limits& limits, Job* made, std::string* error) {
  made->job = OwnedHandle(::CreateJobObjectW(nullptr, nullptr));
  made->port = OwnedHandle(::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
  if (!made->job.is_open() || !made->port.is_open()) {
    *error = "cannot make a job object: " + system_words(::GetLastError());
    return false;
  }
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION bounds{};
  bounds.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION |
                                            JOB_OBJECT_LIMIT_JOB_TIME | JOB_OBJECT_LIMIT_JOB_MEMORY;
  const double seconds = std::ceil(limits.time_seconds) + 1;
  bounds.BasicLimitInformation.PerJobUserTimeLimit.QuadPart =
      static_cast<LONGLONG>(seconds / kTimeUnitSeconds);
  bounds.JobMemoryLimit = static_cast<SIZE_T>(limits.memory_bytes);
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT news{made->job.get(), made->port.get()};
  if (!::SetInformationJobObject(made->job.get(), JobObjectExtendedLimitInformation, &bounds,
                                 sizeof bounds) ||
      !::SetInformationJobObject(made->job.get(), JobObjectAssociateCompletionPortInformation,
                                 &news, sizeof news)) {
    *error = "cannot set the job object's limits: " + system_words(::GetLastError());
    return false;
  }
  return true;
}

// The run's three files, open for the solution to inherit.
struct RunFiles {
  OwnedHandle input;
  OwnedHandle output;
  OwnedHandle errors;
};

bool open_files(const Launch& launch, RunFiles* files, std::string* error) {
  files->input = OwnedHandle(open_inheritable(launch.input_path, false));
  if (!files->input.is_open()) {
    *error = launch.input_path + ": " + system_words(::GetLastError());
    return false;
  }
  files->output = OwnedHandle(open_inheritable(launch.output_path, true));
  if (!files->output.is_open()) {
    *error = launch.output_path + ": " + system_words(::GetLastError());
    return false;
  }
  if (launch.errors_path.empty()) {
    files->errors = OwnedHandle(open_null_device());
  } else if (launch.errors_path == launch.output_path) {
    HANDLE joined = INVALID_HANDLE_VALUE;
    if (::DuplicateHandle(::GetCurrentProcess(), files->output.get(), ::GetCurrentProcess(),
                          &joined, 0, TRUE, DUPLICATE_SAME_ACCESS))
      files->errors = OwnedHandle(joined);
  } else {
    files->errors = OwnedHandle(open_inheritable(launch.errors_path, true));
  }
  if (!files->errors.is_open()) {
    *error = (launch.errors_path.empty() ? std::string("the null device") : launch.errors_path) +
             ": " + system_words(::GetLastError());
    return false;
  }
  return true;
}

// Creates the solution suspended, puts it in the job and lets it run; its
// process handle, or none with error set.
OwnedHandle start_in_job(const Launch& launch, const RunFiles& files, const Job& job,
                         std::string* error) {
  PROCESS_INFORMATION process{};
  const StandardHandles handles{files.input.get(), files.output.get(), files.errors.get()};
  // No console of the tool's: the user's Ctrl-C reaches the tool alone,
  // which ends the solution itself.
  if (!start_process(launch.command, launch.scratch_folder, handles,
                     CREATE_SUSPENDED | CREATE_NO_WINDOW, &process, error)) {
    *error = "cannot start the solution: " + *error;
    return OwnedHandle();
  }
  OwnedHandle solution(process.hProcess);
  const OwnedHandle thread(process.hThread);
  if (!::AssignProcessToJobObject(job.job.get(), solution.get())) {
    *error = "cannot put the solution in a job object: " + system_words(::GetLastError());
    ::TerminateProcess(solution.get(), kEndedByTheTool);
    return OwnedHandle();
  }
  ::ResumeThread(thread.get());
  return solution;
}

// What the tool sees of the run while it goes on.
struct Watch {
  std::vector<OwnedHandle> processes;  // the job's processes besides the solution
  std::uint64_t peak_bytes = 0;
  bool memory_limit_hit = false;
};

// The job's news since the last look: its new processes (opened to measure
// their memory) and the memory its bound refused.
void read_news(const Job& job, Watch& watch) {
  DWORD message = 0;
  ULONG_PTR key = 0;
  LPOVERLAPPED detail = nullptr;
  while (::GetQueuedCompletionStatus(job.port.get(), &message, &key, &detail, 0)) {
    if (message == JOB_OBJECT_MSG_NEW_PROCESS) {
      const auto id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
      const HANDLE process =
          ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, id);
      if (process != nullptr) watch.processes.emplace_back(process);
    } else if (message == JOB_OBJECT_MSG_JOB_MEMORY_LIMIT ||
               message == JOB_OBJECT_MSG_PROCESS_MEMORY_LIMIT) {
      watch.memory_limit_hit = true;
    }
  }
}

// The memory the job's processes have committed now, added up; each one's
// own peak raises the run's too, for what came and went between looks.
std::uint64_t memory_in_use(HANDLE solution, Watch& watch) {
  std::uint64_t total = 0;
  auto add = [&](HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::GetProcessMemoryInfo(process, &counters, sizeof counters)) return;
    total += counters.PagefileUsage;
    watch.peak_bytes = std::max<std::uint64_t>(watch.peak_bytes, counters.PeakPagefileUsage);
  };
  add(solution);
  for (const OwnedHandle& process : watch.processes) {
    // The solution itself is among the job's new processes.
    if (::GetProcessId(process.get()) != ::GetProcessId(solution)) add(process.get());
  }
  watch.peak_bytes = std::max(watch.peak_bytes, total);
  return total;
}

std::uint64_t file_size(HANDLE file) {
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(file, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

enum class WaitEnd { kEnded, kWallClock, kInterrupted, kMemory, kOutput };

// Looks at the run until the solution ends or one of the bounds stops it.
WaitEnd watch_run(const Launch& launch, HANDLE solution, const RunFiles& files, const Job& job,
                  double deadline, Watch& watch) {
  for (;;) {
    const double left = deadline - now_seconds();
    if (left <= 0) return WaitEnd::kWallClock;
    const auto slice =
        static_cast<DWORD>(std::min(std::ceil(left * 1000), 1.0 * kLookMilliseconds));
    read_news(job, watch);
    // The interruption's event, once the tool has one, ends the wait at once.
    const HANDLE waited[2] = {solution, static_cast<HANDLE>(interruption_event())};
    const bool ended = ::WaitForMultipleObjects(waited[1] != nullptr ? 2 : 1, waited, FALSE,
                                                slice) == WAIT_OBJECT_0;
    read_news(job, watch);
    if (ended) return WaitEnd::kEnded;
    if (interruption() != 0) return WaitEnd::kInterrupted;
    if (memory_in_use(solution, watch) > launch.limits.memory_bytes) {
      watch.memory_limit_hit = true;
      return WaitEnd::kMemory;
    }
    if (file_size(files.output.get()) > launch.limits.output_bytes) return WaitEnd::kOutput;
  }
}

// Ends every process of the job and waits until none is left, so that the
// run's files and folder are free to remove.
void end_job(const Job& job) {
  ::TerminateJobObject(job.job.get(), kEndedByTheTool);
  for (int look = 0; look < 10000; ++look) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!::QueryInformationJobObject(job.job.get(), JobObjectBasicAccountingInformation,
                                     &accounting, sizeof accounting, nullptr) ||
        accounting.ActiveProcesses == 0)
      return;
    ::Sleep(1);
  }
}

// Whether an exit code is an exception's status: an error of the system's
// own facility (0xC000....), or one of its warnings a debug event leaves.
bool exception_status(DWORD code) {
  return (code & 0xFFFF0000u) == 0xC0000000u || (code >= 0x80000001u && code <= 0x80000004u);
}

// How the solution ended, what the job's processes used in CPU time and
// their peak, from the job's accounting and the tool's own looks.
void record_end(HANDLE solution, const Job& job, const Watch& watch, RunFigures& figures) {
  DWORD code = 0;
  ::GetExitCodeProcess(solution, &code);
  if (exception_status(code)) {
    figures.signal = static_cast<int>(code);
  } else {
    figures.exit_status = static_cast<int>(code);
  }
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (::QueryInformationJobObject(job.job.get(), JobObjectBasicAccountingInformation, &accounting,
                                  sizeof accounting, nullptr)) {
    figures.cpu_seconds = static_cast<double>(accounting.TotalUserTime.QuadPart +
                                              accounting.TotalKernelTime.QuadPart) *
                          kTimeUnitSeconds;
  }
  figures.cpu_measured = !under_wine();
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION used{};
  std::uint64_t peak = watch.peak_bytes;
  if (::QueryInformationJobObject(job.job.get(), JobObjectExtendedLimitInformation, &used,
                                  sizeof used, nullptr))
    peak = std::max<std::uint64_t>(peak, used.PeakJobMemoryUsed);
  figures.peak_bytes = peak;
  figures.memory_limit_hit = watch.memory_limit_hit;
}

}  // namespace

const Isolation& host_isolation() {
  static const Isolation found = probe_isolation();
  return found;
}

// Windows has neither a sandbox nor a cgroup to forgo.
void disable_isolation(bool, bool) {}

std::string use_box_ids(long, int) { return {}; }
long box_user_id(int) { return -1; }

RunFigures launch_solution(const Launch& launch, std::string* error) {
  return launch_isolated(launch, false, false, error);
}

RunFigures launch_isolated(const Launch& launch, bool, bool, std::string* error) {
  host_isolation();  // the error mode set, once
  RunFigures figures;
  Job job;
  RunFiles files;
  if (!make_job(launch.limits, &job, error) || !open_files(launch, &files, error)) return figures;
  const double start = now_seconds();
  const OwnedHandle solution = start_in_job(launch, files, job, error);
  if (!solution.is_open()) return figures;
  figures.started = true;
  Watch watch;
  const WaitEnd end =
      watch_run(launch, solution.get(), files, job, start + launch.limits.wall_seconds(), watch);
  // Whatever it started and left behind goes with it.
  end_job(job);
  ::WaitForSingleObject(solution.get(), INFINITE);
  figures.wall_seconds = now_seconds() - start;
  figures.wall_clock_stopped = end == WaitEnd::kWallClock;
  figures.interrupted = end == WaitEnd::kInterrupted;
  record_end(solution.get(), job, watch, figures);
  figures.output_bytes = file_size(files.output.get());
  return figures;
}
