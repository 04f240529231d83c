// child_process.h on a POSIX host: a child forked by the tool's child
// server (child_server_posix.h), on a terminal of its own.
#include "testsets/host/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "testsets/host/child_server_posix.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/posix_calls.h"

struct ChildState {
  std::uint64_t served = 0;  // the child's number with the child server
  int output = -1;           // the child's standard output, read end
  int detail = -1;           // the system's error number behind a stop, if any
};

namespace {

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
  // First, so that the server, where this is its start, holds none of this
  // child's descriptors.
  if (!start_child_server(error)) return ChildProcess();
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
  const std::uint64_t served = start_served_child(task, work, terminal, detail[1], error);
  ::close(terminal);
  ::close(detail[1]);
  if (served == 0) {
    ::close(child->output);
    ::close(detail[0]);
    return ChildProcess();
  }
  child->served = served;
  child->detail = detail[0];
  return ChildProcess(std::move(child));
}

std::optional<int> serve_as_child(int, char**, ChildTask) {
  // Here, while the tool has one thread: the children are forks of a
  // process that never has more (child_server_posix.h). One that cannot be
  // made now is tried again, and named, at the first child.
  std::string unused;
  start_child_server(&unused);
  return std::nullopt;
}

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
  if (stop) stop_served_child(state.served);
  const ServedEnd end = wait_served_child(state.served);
  *system_error = 0;
  if (::read(state.detail, system_error, sizeof *system_error) != sizeof *system_error) {
    *system_error = 0;
  }
  ::close(state.output);
  ::close(state.detail);
  child = ChildProcess();
  switch (end.how) {
    case ServedEnd::kEnded:
      return WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
    case ServedEnd::kNotStarted:
      return 1;  // its terminal has said why
    case ServedEnd::kServerGone:
      break;
  }
  return -1;
}
