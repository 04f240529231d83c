// The operating system's side of work done in a child process: the child
// does one piece of the tool's work (a test of a program's set) in a folder
// of its own, the parent reads what it writes on its standard output as it
// is written (a run-time error's report above all), and then its exit status
// and the system's error number behind a stop. On POSIX the child is a fork
// of the tool's child server, a process forked at the tool's start, its
// standard output a terminal of its own (child_process_posix.cc,
// child_server_posix.h); on Windows, which cannot fork, it is a new
// process of the tool's own program, started with the work as arguments
// that serve_as_child takes back (child_process_windows.cc), its standard
// output a pipe.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a child does, as data, so that a host that cannot fork hands it on.
struct ChildWork {
  std::string program;  // the program whose test is made
  int test = 0;
  std::string folder;         // the child's working folder, where the files go
  bool lf_line_ends = false;  // the test's files written with LF line ends
  // Each of the test's files also deflated beside it, for an archive (read
  // by the task that archives, not by every task).
  bool deflated = false;
  bool start_sync = false;  // each of the test's files started on its way to the disk
};

// The work itself, run in the child: its exit status. The same function is
// given to start_child and, in main, to serve_as_child.
using ChildTask = int (*)(const ChildWork& work);

struct ChildState;  // the host's handles of a child

// A child process of the tool; movable. One still running when the object
// goes is ended and collected.
class ChildProcess {
 public:
  ChildProcess();
  explicit ChildProcess(std::unique_ptr<ChildState> state);
  ChildProcess(ChildProcess&&) noexcept;
  ChildProcess& operator=(ChildProcess&&) noexcept;
  ~ChildProcess();

  bool started() const { return state_ != nullptr; }
  ChildState& state() { return *state_; }
  const ChildState& state() const { return *state_; }

 private:
  std::unique_ptr<ChildState> state_;
};

// Starts task(work) in a child process in work.folder; the child ends with
// the exit status the task returns, or where the task ends the process
// itself. On failure returns a child not started and sets error.
ChildProcess start_child(ChildTask task, const ChildWork& work, std::string* error);

// In main, before the command line is read: when this process was started
// by start_child as a new process of the tool (on Windows), does the work
// its arguments name with task and gives the exit status; nullopt for a run
// of the tool itself (always, on POSIX, where it starts the child server
// here, while the tool has one thread).
std::optional<int> serve_as_child(int argc, char** argv, ChildTask task);

// Waits until one of the children has written something or has ended, or an
// interruption was noted (interruption.h); returns the indices of the
// children whose output is ready to be read.
std::vector<std::size_t> wait_for_children(const std::vector<ChildProcess*>& children);

// Reads what the child wrote (at most size bytes), once wait_for_children
// named it; 0 at the end of its output.
std::size_t read_child_output(ChildProcess& child, char* buffer, std::size_t size);

// Ends the child (when it still runs) and collects it; returns its exit
// status, or -1 when a signal ended it. The system's error number it
// reported (an errno value), or 0, goes to system_error. The child is left
// not started.
int finish_child(ChildProcess& child, bool stop, int* system_error);
