// The box on Linux: namespaces of its own (mount, process, IPC, host name;
// the network of loopback alone, the template of its view and, for a caller
// who is not root, the user namespace joined from its worker's holder, or
// made where there is none), its view (box_view.h), and a small init as its
// first process that reaps everything the run starts.
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "testsets/host/process_wait.h"
#include "testsets/launch/box.h"
#include "testsets/launch/box_filter.h"
#include "testsets/launch/box_host.h"
#include "testsets/launch/box_memory.h"
#include "testsets/launch/box_view.h"

namespace {

void write_all(int descriptor, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(descriptor, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

// What the init saw: the program's wait status, and where it watched the
// box's memory, the largest it saw and whether that passed the bound.
struct InitEnd {
  int program_status = 0;
  std::uint64_t memory_peak = 0;
  bool memory_hit = false;
};

// Reaps every process of the box until none is left: when the program
// ends, every other goes too; where memory is watched (watched_bytes not
// 0), a look every few milliseconds, and the whole box killed past it.
InitEnd reap_all(pid_t program, std::uint64_t watched_bytes, const sigset_t& child_ended) {
  InitEnd end;
  const timespec look{0, kMemoryLookMilliseconds * 1000000};
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(-1, &status, __WALL | WNOHANG);
    if (ended < 0 && errno == EINTR) continue;
    if (ended < 0) return end;  // no process left
    if (ended == program) {
      end.program_status = status;
      ::kill(-1, SIGKILL);
    }
    if (ended > 0) continue;
    if (watched_bytes != 0) {
      const std::uint64_t in_use = box_memory_in_use();
      end.memory_peak = std::max(end.memory_peak, in_use);
      if (in_use > watched_bytes && !end.memory_hit) {
        end.memory_hit = true;
        ::kill(-1, SIGKILL);
      }
    }
    ::sigtimedwait(&child_ended, nullptr, watched_bytes != 0 ? &look : nullptr);
  }
}

// The box's first process: makes its view (the template too, where the box
// joined none), starts the program, reaps every process of the box
// (orphans come to it), and when the program ends ends the rest. Its own
// wait by the launcher then holds the usage of all of them. Writes the
// program's wait status (or why the box failed) to told.
[[noreturn]] void be_init(const BoxRequest& request, const RunMounts& mounts, bool joined,
                          int told) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  try {
    if (!joined) {
      make_template_view(request.folder, request.writable_box);
      bring_up_loopback();
    }
    make_run_mounts(mounts);
  } catch (const ViewFailure& failure) {
    write_all(told, "error cannot make the box: " + failure.text + "\n");
    ::_exit(1);
  }
  // Held until the init waits for it, so that no child's end is missed.
  sigset_t child_ended;
  sigemptyset(&child_ended);
  sigaddset(&child_ended, SIGCHLD);
  ::sigprocmask(SIG_BLOCK, &child_ended, nullptr);
  const pid_t program = ::fork();
  if (program == 0) become_program(request, "/box");
  if (program < 0) {
    write_all(told, std::string("error cannot start the solution: ") + std::strerror(errno) + "\n");
    ::_exit(1);
  }
  const InitEnd end = reap_all(program, request.watched_memory_bytes, child_ended);
  write_all(told, "status " + std::to_string(end.program_status) + " " +
                      std::to_string(end.memory_peak) + " " + (end.memory_hit ? "1" : "0") + "\n");
  ::_exit(0);
}

bool write_file(const char* path, const std::string& text) {
  const int file = ::open(path, O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  const bool written = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(file);
  return written;
}

// A user namespace in which the caller's own ids map to themselves, and
// nothing else, entered just before.
bool map_own_ids(uid_t user, gid_t group) {
  return write_file("/proc/self/setgroups", "deny") &&
         write_file("/proc/self/uid_map",
                    std::to_string(user) + " " + std::to_string(user) + " 1") &&
         write_file("/proc/self/gid_map",
                    std::to_string(group) + " " + std::to_string(group) + " 1");
}

// The namespaces of a box: those of its worker's holder joined (its
// network, its template's mounts, for a caller who is not root its user
// namespace), else all of its own; then a process, IPC and host-name
// namespace of its own and a copy of the mounts. Sets joined when the
// holder's were joined.
bool enter_namespaces(const BoxRequest& request, bool* joined, std::string* error) {
  const uid_t user = ::getuid();
  const gid_t group = ::getgid();
  const bool own_users = ::geteuid() != 0;
  *joined =
      request.joins_box &&
      ::setns(kHolderDescriptor, CLONE_NEWNET | CLONE_NEWNS | (own_users ? CLONE_NEWUSER : 0)) == 0;
  if (request.joins_box) ::close(kHolderDescriptor);
  const int flags = CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWIPC | CLONE_NEWUTS |
                    (*joined ? 0 : CLONE_NEWNET | (own_users ? CLONE_NEWUSER : 0));
  if (::unshare(flags) != 0) {
    *error = std::string("cannot make the box's namespaces: ") + std::strerror(errno);
    return false;
  }
  if (!*joined && own_users && !map_own_ids(user, group)) {
    *error = std::string("cannot map the box's user: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// The run's mounts, with a descriptor opened on each of its files while
// their host paths are in reach, and the request's command naming them where
// the box shows them: /program/NAME (NAME made unique where two share one).
bool prepare_mounts(BoxRequest& request, RunMounts* mounts, std::string* error) {
  mounts->scratch_bytes = request.scratch_bytes;
  mounts->user = request.user;
  mounts->group = request.group;
  for (std::size_t k = 0; k < request.shown_files.size(); ++k) {
    const std::string& file = request.shown_files[k];
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      *error = file + ": " + std::strerror(errno);
      return false;
    }
    std::string name = file.substr(file.rfind('/') + 1);
    for (const auto& [other, taken] : mounts->programs) {
      if (taken == name) name = std::to_string(k) + "-" + name;
    }
    mounts->programs.emplace_back(descriptor, name);
    for (std::string& word : request.command) {
      if (word == file) word = "/program/" + name;
    }
  }
  mounts->writable_box = !request.writable_box.empty();
  return true;
}

// Reads what init wrote: the program's status, or why the box failed.
bool read_init_word(int told, BoxEnd* end) {
  std::string text;
  char block[512];
  for (;;) {
    const ssize_t got = ::read(told, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(block, static_cast<std::size_t>(got));
  }
  unsigned long long peak = 0;
  int hit = 0;
  if (std::sscanf(text.c_str(), "status %d %llu %d", &end->status, &peak, &hit) == 3) {
    end->tree_peak_bytes = peak;
    end->memory_limit_hit = hit != 0;
    return true;
  }
  end->error = text.compare(0, 6, "error ") == 0 ? text.substr(6, text.find('\n') - 6)
                                                 : "the box ended before its solution started";
  return false;
}

// The test on standard input as a sealed copy: the caller's own file would
// be the solution's too in a user namespace (its owner may reopen it for
// writing through /proc/self/fd/0), and a sealed memory file refuses every
// write. As root the test's file is root's, and the box's user may not.
bool seal_standard_input(std::string* error) {
  const int copy =
      static_cast<int>(::syscall(SYS_memfd_create, "test", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  struct stat input {};
  if (copy < 0 || ::fstat(0, &input) != 0) {
    *error = std::string("cannot copy the test: ") + std::strerror(errno);
    return false;
  }
  off_t offset = 0;
  while (offset < input.st_size) {
    if (::sendfile(copy, 0, &offset, static_cast<std::size_t>(input.st_size - offset)) <= 0) {
      *error = std::string("cannot copy the test: ") + std::strerror(errno);
      return false;
    }
  }
  const int seals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;
  if (::fcntl(copy, F_ADD_SEALS, seals) != 0 || ::lseek(copy, 0, SEEK_SET) != 0 ||
      ::dup2(copy, 0) < 0) {
    *error = std::string("cannot seal the test: ") + std::strerror(errno);
    return false;
  }
  ::close(copy);
  return true;
}

}  // namespace

bool run_in_own_view(const BoxRequest& given, BoxEnd* end) {
  if (::geteuid() != 0 && !seal_standard_input(&end->error)) return false;
  BoxRequest request = given;
  RunMounts mounts;
  if (!prepare_mounts(request, &mounts, &end->error)) return false;
  bool joined = false;
  if (!enter_namespaces(request, &joined, &end->error)) return false;
  // Not to be traced or read through /proc by what runs in the box.
  ::prctl(PR_SET_DUMPABLE, 0);
  int told[2];
  if (::pipe2(told, O_CLOEXEC) != 0) {
    end->error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  const pid_t init = ::fork();
  if (init == 0) {
    ::close(told[0]);
    be_init(request, mounts, joined, told[1]);
  }
  ::close(told[1]);
  if (init < 0) {
    end->error = std::string("cannot start the box: ") + std::strerror(errno);
    ::close(told[0]);
    return false;
  }
  const bool told_status = read_init_word(told[0], end);
  ::close(told[0]);
  int init_status = 0;
  if (!wait_for_exit(init, &init_status, &end->usage)) {
    end->error = std::string("cannot wait for the box: ") + std::strerror(errno);
    return false;
  }
  end->started = told_status;
  return told_status;
}

int hold_box(const char* root) {
  const uid_t user = ::getuid();
  const gid_t group = ::getgid();
  const bool own_users = ::geteuid() != 0;
  if (::unshare(CLONE_NEWNET | CLONE_NEWNS | (own_users ? CLONE_NEWUSER : 0)) != 0) return 1;
  if (own_users && !map_own_ids(user, group)) return 1;
  try {
    bring_up_loopback();
    make_template_view(root, "");
  } catch (const ViewFailure& failure) {
    write_all(2, "testsets-launcher: cannot hold a box: " + failure.text + "\n");
    return 1;
  }
  // Dumpable, unlike the launcher: joining its namespaces through its pidfd
  // needs the access a trace would. No box can name it: it stands outside
  // every box's process namespace.
  write_all(1, "ready\n");
  for (;;) {
    char ignored;
    const ssize_t got = ::read(0, &ignored, 1);
    if (got == 0 || (got < 0 && errno != EINTR)) return 0;
  }
}

void drop_host_privileges_before_user_change() {
  // Root may drop them; anyone else has none to drop and is refused.
  for (int capability = 0; ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) == 0 || errno == EPERM;
       ++capability) {
    if (capability > 63) break;
  }
  ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
}

void drop_host_privileges_after_user_change() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct none[2] = {};
  if (::syscall(SYS_capset, &header, none) != 0) ::_exit(127);
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) ::_exit(127);
  // A kernel without seccomp (or qemu-user, which passes no filter on)
  // runs the solution unfiltered.
  if (!refuse_box_system_calls() && errno != EINVAL && errno != ENOSYS) ::_exit(127);
}

void close_descriptors_from(int first) {
#ifdef SYS_close_range
  if (::syscall(SYS_close_range, first, ~0U, 0) == 0) return;
#endif
  for (int descriptor = first; descriptor < 65536; ++descriptor) ::close(descriptor);
}
