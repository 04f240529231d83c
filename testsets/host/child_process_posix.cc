// child_process.h on a POSIX host: a fork of the tool, on a terminal of its
// own.
#include "testsets/host/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "common/os_file.h"
#include "common/run_time_error.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/posix_calls.h"
#include "testsets/host/process_wait.h"

struct ChildState {
  pid_t pid = -1;
  int output = -1;  // the child's standard output, read end
  int detail = -1;  // the system's error number behind a stop, if any
};

namespace {

// In the child: where the trap writes the system's error number.
int detail_descriptor = -1;

// In the child, before its report: passes on the system's error number when
// it is the one the stopping code stands for. The report and the exit go
// ahead as in the program.
void pass_on_system_error(std::uint16_t code, std::source_location) {
  const int error_number = errno;
  if (error_code_for(error_number, true) != code && error_code_for(error_number, false) != code) {
    return;
  }
  [[maybe_unused]] const ssize_t written =
      ::write(detail_descriptor, &error_number, sizeof error_number);
}

std::string system_error_text(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// A terminal pair whose far side passes bytes through unchanged.
bool open_terminal(int* near, int* far, std::string* error) {
  *near = open_terminal_near_side();
  if (*near < 0 || ::grantpt(*near) != 0 || ::unlockpt(*near) != 0) {
    *error = system_error_text("cannot open a terminal for a child");
    if (*near >= 0) ::close(*near);
    return false;
  }
  *far = ::open(::ptsname(*near), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios settings;
  if (*far < 0 || ::tcgetattr(*far, &settings) != 0) {
    *error = system_error_text("cannot open a terminal for a child");
    ::close(*near);
    if (*far >= 0) ::close(*far);
    return false;
  }
  make_raw(settings);
  ::tcsetattr(*far, TCSANOW, &settings);
  return true;
}

[[noreturn]] void run_in_child(ChildTask task, const ChildWork& work, int terminal, int detail,
                               InterruptionsHeld& held) {
  held.restore_defaults_in_child();
  if (::chdir(work.folder.c_str()) != 0 || ::dup2(terminal, STDOUT_FILENO) < 0) _exit(127);
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
  detail_descriptor = detail;
  run_time_error_trap = pass_on_system_error;
  _exit(task(work));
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

ChildProcess start_child(ChildTask task, const ChildWork& work, std::string* error) {
  auto child = std::make_unique<ChildState>();
  int terminal = -1;
  if (!open_terminal(&child->output, &terminal, error)) return ChildProcess();
  int detail[2];
  if (!open_pipe(detail, false)) {
    *error = system_error_text("cannot open a pipe for a child");
    ::close(child->output);
    ::close(terminal);
    return ChildProcess();
  }
  pid_t pid = -1;
  {
    // Until the child has the signals' defaults, a signal sent to it must
    // wait: the run's handler would take it for the parent's.
    InterruptionsHeld held;
    pid = ::fork();
    if (pid == 0) run_in_child(task, work, terminal, detail[1], held);
  }
  ::close(terminal);
  ::close(detail[1]);
  if (pid < 0) {
    *error = system_error_text("cannot start a child process");
    ::close(child->output);
    ::close(detail[0]);
    return ChildProcess();
  }
  child->pid = pid;
  child->detail = detail[0];
  return ChildProcess(std::move(child));
}

std::optional<int> serve_as_child(int, char**, ChildTask) { return std::nullopt; }

std::vector<std::size_t> wait_for_children(const std::vector<ChildProcess*>& children) {
  assert(!children.empty());
  std::vector<pollfd> polled;
  for (const ChildProcess* child : children) polled.push_back({child->state().output, POLLIN, 0});
  // Last, so that the indices of the children stay theirs.
  polled.push_back({interruption_descriptor(), POLLIN, 0});
  while (::poll(polled.data(), polled.size(), -1) < 0 && errno == EINTR) {
  }
  std::vector<std::size_t> ready;
  for (std::size_t k = 0; k < children.size(); ++k) {
    if (polled[k].revents != 0) ready.push_back(k);
  }
  return ready;
}

std::size_t read_child_output(ChildProcess& child, char* buffer, std::size_t size) {
  return read_some(child.state().output, buffer, size);
}

int finish_child(ChildProcess& child, bool stop, int* system_error) {
  assert(child.started());
  ChildState& state = child.state();
  if (stop) ::kill(state.pid, SIGKILL);
  int status = 0;
  wait_for_exit(state.pid, &status);
  *system_error = 0;
  if (::read(state.detail, system_error, sizeof *system_error) != sizeof *system_error) {
    *system_error = 0;
  }
  ::close(state.output);
  ::close(state.detail);
  child = ChildProcess();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
