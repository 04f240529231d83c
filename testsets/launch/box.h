// The box a solution runs in on POSIX hosts, as the launcher makes it: what
// the tool asks for (BoxRequest, passed on the launcher's command line), and
// the two ways to run a program in it. The launcher has the caller's
// privileges and stays outside whatever the solution can reach; it reports
// the run's end and the usage of every process the run started.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

struct BoxRequest {
  int report_descriptor = 3;  // where the launcher writes its one line
  // A box of its own (namespaces, a view of its own); otherwise the program
  // runs in the host's view with limits alone.
  bool own_view = false;
  // The user and group the program runs as (the tool run as root), or -1:
  // the caller's, inside a user namespace of its own.
  long user = -1;
  long group = -1;
  // Host files shown read-only (the program, its script): in the box's
  // own view as /program/NAME, the command's words that name them changed
  // to match.
  std::vector<std::string> shown_files;
  // An empty host folder the box's root is mounted on (own_view), or the
  // program's working folder (without one).
  std::string folder;
  // A host folder shown writable as /box instead of a fresh one (the
  // compiler's output); empty for a fresh one.
  std::string writable_box;
  std::uint64_t scratch_bytes = 0;  // /box, /tmp and /dev/shm together
  std::uint64_t cpu_seconds = 0;    // per process, RLIMIT_CPU's soft bound
  std::uint64_t file_bytes = 0;     // RLIMIT_FSIZE
  std::uint64_t address_bytes = 0;  // RLIMIT_AS per process; 0 for none
  long processes = 0;               // processes and threads of the user; 0 for no bound
  // The box joins the namespaces of the holder whose pidfd is descriptor 4
  // (its network, the template of the view, for a caller who is not root
  // its user namespace) rather than making them: a network namespace and
  // the system's mounts are costly to make and to end, most of the cost
  // behind locks of the kernel's that every worker queues on.
  bool joins_box = false;
  // Where no cgroup bounds the box's memory: the bound the box's init holds
  // its processes and files to together, looking every few milliseconds;
  // 0 for none.
  std::uint64_t watched_memory_bytes = 0;
  // A cgroup.procs file the launcher moves itself to once every process of
  // the run has ended, before it reports: the run's cgroup is empty then,
  // for the tool to remove while the launcher's own end goes on. Empty for
  // none.
  std::string leave_cgroup_to;
  std::vector<std::string> command;  // the program (absolute) and its arguments
};

// The launcher's words for request, after its own path; and the request read
// back from them (false on words it does not know).
std::vector<std::string> box_words(const BoxRequest& request);
bool read_box_words(int count, char** words, BoxRequest* request);

// How a boxed run ended: the program's wait status and the usage of every
// process of the run together, or the reason it could not be started.
struct BoxEnd {
  bool started = false;
  int status = 0;
  rusage usage{};
  // Where memory was watched: the most the box held at a look, and whether
  // that passed the bound (and the box was ended for it).
  std::uint64_t tree_peak_bytes = 0;
  bool memory_limit_hit = false;
  std::string error;
};

// Runs the program in a view of its own (box_linux.cc; box_portable.cc
// says the host has none); false with end->error when the box cannot be
// made.
bool run_in_own_view(const BoxRequest& request, BoxEnd* end);
// Runs the program in the host's view, with the limits, user and clean
// start alone (box_posix.cc).
bool run_in_host_view(const BoxRequest& request, BoxEnd* end);

// The program's last steps, in the process that becomes it: a session of
// its own, its limits, the box's user and no privilege, every descriptor
// but the three standard ones closed, the fixed environment, the exec. It
// never returns; it ends with status 127 when a step fails.
[[noreturn]] void become_program(const BoxRequest& request, const char* home);

// The descriptor a joined box's holder is passed on.
constexpr int kHolderDescriptor = 4;

// testsets-launcher --hold-box ROOT: makes a network namespace of loopback
// alone and the template of a box's view on the empty folder ROOT in a
// mount namespace of its own (in a user namespace of its own for a caller
// who is not root), says "ready" on standard output and holds them until
// its standard input ends; its exit status (box_linux.cc; elsewhere 1 at
// once). The folder may go once it is ready.
int hold_box(const char* root);

// The line the launcher writes, and the tool reads it back.
std::string box_end_line(const BoxEnd& end);
bool read_box_end_line(const std::string& line, BoxEnd* end);
