#include "testsets/host/child_server_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "common/os_file.h"
#include "common/run_time_error.h"
#include "testsets/host/file.h"
#include "testsets/host/posix_calls.h"

namespace {

// What the tool asks of the server: a child started, or a child stopped.
// A child is named by the number the tool gave it, so that the tool goes on
// without waiting for the fork, and never names a pid the server has
// collected and the system may have given again.
enum class Ask : std::uint32_t { kStart = 1, kStop = 2 };

// The work's switches, one bit each.
constexpr std::uint32_t kLfLineEnds = 1;
constexpr std::uint32_t kDeflated = 2;
constexpr std::uint32_t kStartSync = 4;
constexpr std::uint32_t kFileSync = 8;

// A request's fixed part; a start's names follow it, its two descriptors
// ride on it.
struct Request {
  Ask ask = Ask::kStart;
  std::uint32_t flags = 0;
  std::uint64_t child = 0;
  ChildTask task = nullptr;  // the same in the server, a fork of the tool
  std::int32_t test = 0;
  std::uint32_t program_size = 0;
  std::uint32_t folder_size = 0;
};

// What the server tells: a child has ended, with its wait status, or could
// not be started (which its terminal then says in words).
struct Reply {
  std::uint64_t child = 0;
  std::int32_t started = 0;
  std::int32_t status = 0;
};

constexpr int kPassedSignals[] = {SIGINT, SIGTERM, SIGHUP};

bool write_all(int descriptor, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::send(descriptor, bytes, size, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool read_all(int descriptor, void* data, std::size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(descriptor, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// The request's fixed part with the start's two descriptors on it.
bool send_request(int socket, const Request& request, int terminal, int detail) {
  iovec part{const_cast<Request*>(&request), sizeof request};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
  if (request.ask == Ask::kStart) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(2 * sizeof(int));
    const int passed[2] = {terminal, detail};
    std::memcpy(CMSG_DATA(header), passed, sizeof passed);
  }
  ssize_t sent;
  do {
    sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent <= 0) return false;
  // The descriptors went with the first byte; the rest is plain bytes.
  const std::size_t done = static_cast<std::size_t>(sent);
  return write_all(socket, reinterpret_cast<const char*>(&request) + done, sizeof request - done);
}

// The fixed part and, with a start, its two descriptors (-1 where none came).
bool receive_request(int socket, Request* request, int passed[2]) {
  passed[0] = passed[1] = -1;
  iovec part{request, sizeof *request};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t got;
  do {
    got = ::recvmsg(socket, &message, 0);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
       header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
        header->cmsg_len == CMSG_LEN(2 * sizeof(int))) {
      std::memcpy(passed, CMSG_DATA(header), 2 * sizeof(int));
    }
  }
  const std::size_t done = static_cast<std::size_t>(got);
  return read_all(socket, reinterpret_cast<char*>(request) + done, sizeof *request - done);
}

// ---- In the child: the work, as the tool's own fork would have done it.

// Where the trap writes the system's error number.
int detail_descriptor = -1;

// Before the child's report: passes on the system's error number when it is
// the one the stopping code stands for. The report and the exit go ahead as
// in the program.
void pass_on_system_error(std::uint16_t code, std::source_location) {
  const int error_number = errno;
  if (error_code_for(error_number, true) != code && error_code_for(error_number, false) != code) {
    return;
  }
  [[maybe_unused]] const ssize_t written =
      ::write(detail_descriptor, &error_number, sizeof error_number);
}

[[noreturn]] void run_in_child(ChildTask task, const ChildWork& work, int terminal, int detail) {
  if (::chdir(work.folder.c_str()) != 0 || ::dup2(terminal, STDOUT_FILENO) < 0) _exit(127);
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
  detail_descriptor = detail;
  run_time_error_trap = pass_on_system_error;
  _exit(task(work));
}

// ---- In the server.

int child_ended_write = -1;

void note_child_end(int) {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(child_ended_write, &byte, 1);
  errno = saved;
}

class Server {
 public:
  Server(int socket, const int child_ended[2]) : socket_(socket), child_ended_(child_ended) {
    for (std::size_t k = 0; k < std::size(kPassedSignals); ++k) {
      struct sigaction found {};
      ::sigaction(kPassedSignals[k], nullptr, &found);
      ignored_[k] = found.sa_handler == SIG_IGN;
      // The server outlives an interruption of the tool, to end its
      // children and say so; they have the signals as the tool found them.
      ::signal(kPassedSignals[k], SIG_IGN);
    }
    child_ended_write = child_ended[1];
    struct sigaction on_end {};
    on_end.sa_handler = note_child_end;
    sigemptyset(&on_end.sa_mask);
    on_end.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    ::sigaction(SIGCHLD, &on_end, nullptr);
    sigset_t child_end;
    sigemptyset(&child_end);
    sigaddset(&child_end, SIGCHLD);
    ::sigprocmask(SIG_UNBLOCK, &child_end, nullptr);
  }

  [[noreturn]] void serve() {
    while (serve_once()) {
    }
    // The tool has gone: so do its children.
    for (const Running& running : children_) ::kill(running.pid, SIGKILL);
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    _exit(0);
  }

 private:
  struct Running {
    std::uint64_t child;
    pid_t pid;
  };

  bool serve_once() {
    pollfd polled[2] = {{socket_, POLLIN, 0}, {child_ended_[0], POLLIN, 0}};
    if (::poll(polled, 2, -1) < 0) return errno == EINTR;
    if (polled[1].revents != 0) {
      char drained[64];
      while (::read(child_ended_[0], drained, sizeof drained) > 0) {
      }
    }
    if (!report_ended()) return false;
    if (polled[0].revents == 0) return true;
    Request request;
    int passed[2];
    if (!receive_request(socket_, &request, passed)) return false;
    if (request.ask == Ask::kStop) {
      // Not yet collected, so the pid is still the child's own.
      for (const Running& running : children_) {
        if (running.child == request.child) ::kill(running.pid, SIGKILL);
      }
      return true;
    }
    return start(request, passed);
  }

  bool report_ended() {
    int status = 0;
    pid_t ended;
    while ((ended = ::waitpid(-1, &status, WNOHANG)) > 0) {
      const auto running = std::find_if(children_.begin(), children_.end(),
                                        [&](const Running& r) { return r.pid == ended; });
      if (running == children_.end()) continue;
      const Reply reply{running->child, 1, status};
      children_.erase(running);
      if (!write_all(socket_, &reply, sizeof reply)) return false;
    }
    return true;
  }

  bool start(const Request& request, const int passed[2]) {
    std::string program(request.program_size, '\0');
    std::string folder(request.folder_size, '\0');
    const bool read = read_all(socket_, program.data(), program.size()) &&
                      read_all(socket_, folder.data(), folder.size());
    pid_t pid = -1;
    errno = EBADF;
    if (read && passed[0] >= 0 && passed[1] >= 0) {
      const ChildWork work{program,
                           request.test,
                           folder,
                           (request.flags & kLfLineEnds) != 0,
                           (request.flags & kDeflated) != 0,
                           (request.flags & kStartSync) != 0};
      pid = fork_child(request, work, passed);
    }
    if (pid < 0 && passed[0] >= 0) {
      // Said where the child's report would be, for the tool to show.
      const std::string words = "cannot start a child process: " + system_message();
      [[maybe_unused]] const bool said = write_all(passed[0], words.data(), words.size());
    }
    for (const int descriptor : {passed[0], passed[1]}) {
      if (descriptor >= 0) ::close(descriptor);
    }
    if (pid > 0) {
      children_.push_back({request.child, pid});
      return read;
    }
    const Reply reply{request.child, 0, 0};
    return read && write_all(socket_, &reply, sizeof reply);
  }

  pid_t fork_child(const Request& request, const ChildWork& work, const int passed[2]) {
    sigset_t every, before;
    sigfillset(&every);
    ::sigprocmask(SIG_BLOCK, &every, &before);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(socket_);
      ::close(child_ended_[0]);
      ::close(child_ended_[1]);
      ::signal(SIGCHLD, SIG_DFL);
      for (std::size_t k = 0; k < std::size(kPassedSignals); ++k) {
        ::signal(kPassedSignals[k], ignored_[k] ? SIG_IGN : SIG_DFL);
      }
      ::sigprocmask(SIG_SETMASK, &before, nullptr);
      set_file_sync((request.flags & kFileSync) != 0);
      run_in_child(request.task, work, passed[0], passed[1]);
    }
    const int error_number = errno;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = error_number;
    return pid;
  }

  const int socket_;
  const int* const child_ended_;
  bool ignored_[std::size(kPassedSignals)] = {};
  std::vector<Running> children_;  // started and not yet collected
};

// ---- In the tool.

struct ServerLink {
  std::mutex mutex;
  int socket = -1;
  bool gone = false;                    // the server has ended
  std::uint64_t last_child = 0;         // the number of the last child asked for
  std::map<std::uint64_t, Reply> told;  // ends told while another's was awaited
};

ServerLink& server_link() {
  static ServerLink link;
  return link;
}

// Why the server could not be made, in the system's words.
std::string server_not_started() {
  return "cannot start the process that starts the children: " + system_message();
}

// In the server, at its start: every descriptor of the tool's closed but
// the standard three and the server's own, so that none is held open (a
// child's terminal, whose end its reader awaits) where the server is made
// late, by a tool at work.
void close_all_but(int socket, const int child_ended[2]) {
  DIR* folder = ::opendir("/dev/fd");
  if (folder == nullptr) return;
  std::vector<int> open;
  while (const dirent* entry = ::readdir(folder)) {
    const int descriptor = std::atoi(entry->d_name);
    if (descriptor > STDERR_FILENO && descriptor != ::dirfd(folder) && descriptor != socket &&
        descriptor != child_ended[0] && descriptor != child_ended[1]) {
      open.push_back(descriptor);
    }
  }
  ::closedir(folder);
  for (const int descriptor : open) ::close(descriptor);
}

bool start_server_locked(ServerLink& link, std::string* error) {
  if (link.socket >= 0) return true;
  int ends[2];
  int child_ended[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
    *error = server_not_started();
    return false;
  }
  if (!open_pipe(child_ended, true)) {
    *error = server_not_started();
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    close_all_but(ends[1], child_ended);
    // The tool's standard output ends with the tool, not with the server.
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
      ::dup2(nothing, STDIN_FILENO);
      ::dup2(nothing, STDOUT_FILENO);
    }
    Server(ends[1], child_ended).serve();
  }
  const int fork_error = errno;
  ::close(ends[1]);
  ::close(child_ended[0]);
  ::close(child_ended[1]);
  if (pid < 0) {
    ::close(ends[0]);
    errno = fork_error;
    *error = server_not_started();
    return false;
  }
  link.socket = ends[0];
  return true;
}

}  // namespace

bool start_child_server(std::string* error) {
  ServerLink& link = server_link();
  const std::lock_guard<std::mutex> hold(link.mutex);
  return start_server_locked(link, error);
}

std::uint64_t start_served_child(ChildTask task, const ChildWork& work, int terminal, int detail,
                                 std::string* error) {
  ServerLink& link = server_link();
  const std::lock_guard<std::mutex> hold(link.mutex);
  if (!start_server_locked(link, error)) return 0;
  Request request;
  request.ask = Ask::kStart;
  request.child = ++link.last_child;
  request.test = work.test;
  request.flags = (work.lf_line_ends ? kLfLineEnds : 0u) | (work.deflated ? kDeflated : 0u) |
                  (work.start_sync ? kStartSync : 0u) | (file_sync() ? kFileSync : 0u);
  request.task = task;
  request.program_size = static_cast<std::uint32_t>(work.program.size());
  request.folder_size = static_cast<std::uint32_t>(work.folder.size());
  if (link.gone || !send_request(link.socket, request, terminal, detail) ||
      !write_all(link.socket, work.program.data(), work.program.size()) ||
      !write_all(link.socket, work.folder.data(), work.folder.size())) {
    link.gone = true;
    *error = "cannot start a child process: the process that starts them has ended";
    return 0;
  }
  return request.child;
}

void stop_served_child(std::uint64_t child) {
  ServerLink& link = server_link();
  const std::lock_guard<std::mutex> hold(link.mutex);
  if (link.gone || link.told.count(child) != 0) return;
  Request request;
  request.ask = Ask::kStop;
  request.child = child;
  if (!send_request(link.socket, request, -1, -1)) link.gone = true;
}

ServedEnd wait_served_child(std::uint64_t child) {
  ServerLink& link = server_link();
  const std::lock_guard<std::mutex> hold(link.mutex);
  for (;;) {
    const auto told = link.told.find(child);
    if (told != link.told.end()) {
      const ServedEnd end{told->second.started != 0 ? ServedEnd::kEnded : ServedEnd::kNotStarted,
                          told->second.status};
      link.told.erase(told);
      return end;
    }
    Reply reply;
    if (link.gone || !read_all(link.socket, &reply, sizeof reply)) {
      link.gone = true;
      return {ServedEnd::kServerGone, 0};
    }
    link.told[reply.child] = reply;
  }
}
