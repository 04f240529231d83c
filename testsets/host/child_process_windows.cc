// child_process.h on a Windows host, which cannot fork: each child is a new
// process of the tool's own program (GetModuleFileNameW), started in the
// work's folder with the work as its arguments behind a flag no user types;
// main hands those to serve_as_child before it reads a command line. The
// child's standard output is a named pipe whose end here is read with
// overlapped reads (ReadFileEx), so that one alertable wait hears of every
// child and of the interruption event at once, with no limit on how many
// children there are. The system's error number behind a stop comes back on
// a second pipe, the child's end of which is named in the arguments.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/os_file.h"
#include "common/run_time_error.h"
#include "testsets/host/child_process.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/process_start_windows.h"
#include "testsets/host/windows_calls.h"

struct ChildState {
  HANDLE process = nullptr;
  HANDLE output = nullptr;  // the pipe's reading end, overlapped
  HANDLE detail = nullptr;  // the system's error number behind a stop, if any
  OVERLAPPED overlapped{};  // the read in flight; hEvent points back here
  char buffer[4096];
  DWORD taken = 0;       // of the completed read's count, given to the caller
  DWORD count = 0;       // bytes of the completed read
  bool pending = false;  // a read is in flight
  bool ready = false;    // a read completed, with data or at the end
  bool ended = false;    // the output has ended
};

namespace {

// The first argument of a child: no option of the tool, never listed.
constexpr char kChildFlag[] = "--testsets-child-process";

// The child's arguments after the flag: program, test, detail handle, sync,
// LF line ends, deflated, syncs started.
constexpr int kChildArguments = 9;

// In the child: where the trap writes the system's error number.
HANDLE detail_pipe = nullptr;

void pass_on_system_error(std::uint16_t code, std::source_location) {
  const DWORD error = ::GetLastError();
  const int windows_number = static_cast<int>(error);
  if (error_code_for(windows_number, true) != code &&
      error_code_for(windows_number, false) != code) {
    return;
  }
  const int error_number = errno_for_windows_error(error);
  DWORD written = 0;
  ::WriteFile(detail_pipe, &error_number, sizeof error_number, &written, nullptr);
}

// The child leaves a console event to the parent, which ends it when the
// run stops (so that it does not end first, as a failed test).
BOOL WINAPI ignore_console_event(DWORD) { return TRUE; }

std::string last_error_text(const char* what) {
  set_errno_from_last_error();
  return std::string(what) + ": " + std::strerror(errno);
}

// The job every child is put in: it ends them all when the tool ends,
// however it ends. Null where the host refuses one.
HANDLE children_job() {
  static const HANDLE job = [] {
    const HANDLE made = ::CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (made != nullptr && ::SetInformationJobObject(made, JobObjectExtendedLimitInformation,
                                                     &limits, sizeof limits) == 0) {
      ::CloseHandle(made);
      return HANDLE{nullptr};
    }
    return made;
  }();
  return job;
}

std::wstring own_program() {
  std::wstring path(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), 32768);
  path.resize(length);
  return path;
}

void CALLBACK read_done(DWORD error, DWORD count, OVERLAPPED* overlapped);

// Starts the next read of the child's output; a failure at once is its end.
void start_read(ChildState& state) {
  assert(!state.pending);
  state.overlapped = OVERLAPPED{};
  state.overlapped.hEvent = &state;  // ReadFileEx leaves it to its caller
  state.pending = ::ReadFileEx(state.output, state.buffer, sizeof state.buffer, &state.overlapped,
                               read_done) != 0;
  if (!state.pending) state.ready = state.ended = true;
}

void CALLBACK read_done(DWORD error, DWORD count, OVERLAPPED* overlapped) {
  ChildState& state = *static_cast<ChildState*>(overlapped->hEvent);
  state.pending = false;
  if (error == 0 && count == 0) {  // an empty write: nothing to tell
    start_read(state);
    return;
  }
  state.count = error == 0 ? count : 0;
  state.taken = 0;
  state.ended = error != 0;  // a broken pipe: the child has gone
  state.ready = true;
}

// The two ends of the pipe a child writes its standard output on: ours,
// overlapped, and the child's, inheritable.
bool open_output_pipe(HANDLE* ours, HANDLE* childs, std::string* error) {
  static std::atomic<unsigned> made{0};
  const std::wstring name = L"\\\\.\\pipe\\testsets-" + std::to_wstring(::GetCurrentProcessId()) +
                            L"-" + std::to_wstring(made++);
  *ours = ::CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 1 << 16,
      0, nullptr);
  if (*ours == INVALID_HANDLE_VALUE) {
    *error = last_error_text("cannot open a pipe for a child");
    return false;
  }
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  *childs = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr);
  if (*childs == INVALID_HANDLE_VALUE) {
    *error = last_error_text("cannot open a pipe for a child");
    ::CloseHandle(*ours);
    return false;
  }
  return true;
}

// The handles a child is given: its standard input (the NUL device), output
// and error, and the detail pipe's writing end. Closed here once it has
// them.
struct ChildEnds {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  HANDLE error = nullptr;
  HANDLE detail = nullptr;
  ~ChildEnds() {
    for (const HANDLE handle : {input, output, error, detail}) {
      if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
  }
};

bool open_child_ends(ChildState& state, ChildEnds& ends, std::string* error) {
  if (!open_output_pipe(&state.output, &ends.output, error)) return false;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  if (::CreatePipe(&state.detail, &ends.detail, &inherited, 0) == 0) {
    *error = last_error_text("cannot open a pipe for a child");
    return false;
  }
  ::SetHandleInformation(state.detail, HANDLE_FLAG_INHERIT, 0);
  ends.input = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                             OPEN_EXISTING, 0, nullptr);
  if (ends.input == INVALID_HANDLE_VALUE) ends.input = nullptr;
  const HANDLE own_error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (own_error != nullptr && own_error != INVALID_HANDLE_VALUE) {
    ::DuplicateHandle(::GetCurrentProcess(), own_error, ::GetCurrentProcess(), &ends.error, 0, TRUE,
                      DUPLICATE_SAME_ACCESS);
  }
  return true;
}

std::wstring child_command_line(const std::wstring& program, const ChildWork& work, HANDLE detail) {
  const auto detail_number =
      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(detail));
  std::wstring line = L"\"" + program + L"\" ";
  line += std::wstring(kChildFlag, kChildFlag + std::strlen(kChildFlag)) + L" ";
  line += std::wstring(work.program.begin(), work.program.end()) + L" ";
  line += std::to_wstring(work.test) + L" " + std::to_wstring(detail_number) + L" ";
  line += file_sync() ? L"1" : L"0";
  line += work.lf_line_ends ? L" 1" : L" 0";
  line += work.deflated ? L" 1" : L" 0";
  line += work.start_sync ? L" 1" : L" 0";
  return line;
}

// The child's process with the child's handles alone inherited (where the
// host takes a handle list), suspended until it stands in the job.
bool create_child_process(const ChildWork& work, ChildEnds& ends, ChildState& state,
                          std::string* error) {
  std::wstring folder;
  if (!wide_text(work.folder, &folder)) {
    *error = path_error(work.folder);
    return false;
  }
  ProcessStart start;
  start.line = child_command_line(own_program(), work, ends.detail);
  start.folder = folder.c_str();
  start.handles = StandardHandles{ends.input, ends.output, ends.error};
  start.others = {ends.detail};
  start.flags = CREATE_SUSPENDED;
  start.without_list_allowed = true;
  PROCESS_INFORMATION started{};
  if (!create_process(start, &started)) {
    *error = last_error_text("cannot start a child process");
    return false;
  }
  if (const HANDLE job = children_job()) ::AssignProcessToJobObject(job, started.hProcess);
  ::ResumeThread(started.hThread);
  ::CloseHandle(started.hThread);
  state.process = started.hProcess;
  return true;
}

void close_state(ChildState& state) {
  for (const HANDLE handle : {state.process, state.output, state.detail}) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
  state.process = state.output = state.detail = nullptr;
}

// Lets the read in flight complete (cancelled), so that its buffer may go.
void settle_read(ChildState& state) {
  if (!state.pending) return;
  ::CancelIoEx(state.output, &state.overlapped);
  while (state.pending) ::SleepEx(INFINITE, TRUE);
}

}  // namespace

ChildProcess::ChildProcess() = default;
ChildProcess::ChildProcess(std::unique_ptr<ChildState> state) : state_(std::move(state)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;

ChildProcess::~ChildProcess() {
  int ignored = 0;
  if (started()) finish_child(*this, true, &ignored);
}

ChildProcess start_child(ChildTask, const ChildWork& work, std::string* error) {
  // The task is main's to run in the new process (serve_as_child).
  auto state = std::make_unique<ChildState>();
  {
    ChildEnds ends;
    if (!open_child_ends(*state, ends, error) || !create_child_process(work, ends, *state, error)) {
      close_state(*state);
      return ChildProcess();
    }
  }
  start_read(*state);
  return ChildProcess(std::move(state));
}

std::optional<int> serve_as_child(int argc, char** argv, ChildTask task) {
  if (argc != kChildArguments || std::strcmp(argv[1], kChildFlag) != 0) return std::nullopt;
  ::SetConsoleCtrlHandler(ignore_console_event, TRUE);
  detail_pipe =
      reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(argv[4], nullptr, 10)));
  set_file_sync(std::strcmp(argv[5], "1") == 0);
  run_time_error_trap = pass_on_system_error;
  const ChildWork work{argv[2],
                       std::atoi(argv[3]),
                       ".",
                       std::strcmp(argv[6], "1") == 0,
                       std::strcmp(argv[7], "1") == 0,
                       std::strcmp(argv[8], "1") == 0};
  return task(work);
}

std::vector<std::size_t> wait_for_children(const std::vector<ChildProcess*>& children) {
  assert(!children.empty());
  const HANDLE interrupted = static_cast<HANDLE>(interruption_event());
  std::vector<std::size_t> ready;
  for (;;) {
    for (std::size_t k = 0; k < children.size(); ++k) {
      if (children[k]->state().ready) ready.push_back(k);
    }
    if (!ready.empty()) return ready;
    // Returns when a read's completion has run, or at the interruption.
    const DWORD woken = interrupted != nullptr
                            ? ::WaitForSingleObjectEx(interrupted, INFINITE, TRUE)
                            : ::SleepEx(INFINITE, TRUE);
    if (woken == WAIT_OBJECT_0) return ready;
  }
}

std::size_t read_child_output(ChildProcess& child, char* buffer, std::size_t size) {
  ChildState& state = child.state();
  assert(state.ready);
  if (state.ended) return 0;
  const std::size_t given = std::min<std::size_t>(size, state.count - state.taken);
  std::memcpy(buffer, state.buffer + state.taken, given);
  state.taken += static_cast<DWORD>(given);
  if (state.taken == state.count) {
    state.ready = false;
    start_read(state);
  }
  return given;
}

int finish_child(ChildProcess& child, bool stop, int* system_error) {
  assert(child.started());
  ChildState& state = child.state();
  if (stop) ::TerminateProcess(state.process, 1);
  ::WaitForSingleObject(state.process, INFINITE);
  DWORD status = 1;
  ::GetExitCodeProcess(state.process, &status);
  settle_read(state);
  *system_error = 0;
  DWORD got = 0;
  if (::ReadFile(state.detail, system_error, sizeof *system_error, &got, nullptr) == 0 ||
      got != sizeof *system_error) {
    *system_error = 0;
  }
  close_state(state);
  child = ChildProcess();
  // A status of the system's own (0xC0000005, an access violation; 0xC000013A,
  // Ctrl-C) ended it as a signal ends a POSIX process.
  return status >= 0xC0000000u ? -1 : static_cast<int>(status);
}
