// The box on Linux: namespaces of its own (mount, process, network with
// loopback alone, IPC, host name; a user namespace too when the caller is
// not root), a root of its own with the system's programs read-only, and a
// small init as its first process that reaps everything the run starts.
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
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
#include "testsets/judging/box.h"
#include "testsets/judging/box_host.h"
#include "testsets/judging/box_memory.h"

namespace {

// A step of making the view that failed, in words.
struct ViewFailure {
  std::string text;
};

[[noreturn]] void fail(const std::string& step) {
  throw ViewFailure{step + ": " + std::strerror(errno)};
}

// The system's folders a program needs, shown read-only (or as the links
// they are: on most systems today /bin and /lib lead into /usr).
constexpr const char* kSystemFolders[] = {"usr", "bin", "sbin", "lib", "lib32", "lib64", "libx32"};
// What of /etc loading and starting programs reads; the rest of /etc stays
// out of sight. Names that end in '*' stand for every entry they begin.
constexpr const char* kEtcEntries[] = {
    "ld.so.cache",   "ld.so.conf", "ld.so.conf.d", "alternatives", "localtime",
    "nsswitch.conf", "passwd",     "group",        "python3*",     "java-*"};
constexpr const char* kDevices[] = {"null", "zero", "random", "urandom"};

void make_folder(const std::string& path, mode_t mode) {
  if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) fail("mkdir " + path);
}

// Makes every folder of path that is not there yet, below the box's root.
void make_folders_to(const std::string& root, const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    make_folder(root + path.substr(0, slash), 0755);
}

void make_empty_file(const std::string& path) {
  const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (made < 0) fail("create " + path);
  ::close(made);
}

// The flags a mount carries that a remount must keep: in a user namespace
// the kernel refuses a remount that would drop any of them.
unsigned long kept_flags(const std::string& path) {
  struct statvfs found {};
  if (::statvfs(path.c_str(), &found) != 0) fail("statvfs " + path);
  unsigned long flags = 0;
  const std::pair<unsigned long, unsigned long> pairs[] = {
      {ST_NOSUID, MS_NOSUID},   {ST_NODEV, MS_NODEV},           {ST_NOEXEC, MS_NOEXEC},
      {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
  for (const auto& [state, flag] : pairs) {
    if ((found.f_flag & state) != 0) flags |= flag;
  }
  return flags;
}

void bind_read_only(const std::string& source, const std::string& target, bool whole_tree) {
  if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND | (whole_tree ? MS_REC : 0),
              nullptr) != 0)
    fail("bind " + source);
  const unsigned long flags =
      MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV | kept_flags(target);
  if (::mount(nullptr, target.c_str(), nullptr, flags, nullptr) != 0)
    fail("remount " + source + " read-only");
}

// Shows the host's path at the same place under root: a link as a link, a
// folder or a file bound read-only. A path the host lacks is left out.
void show(const std::string& root, const std::string& path, bool whole_tree) {
  struct stat found {};
  if (::lstat(path.c_str(), &found) != 0) return;
  const std::string target = root + path;
  if (S_ISLNK(found.st_mode)) {
    char link[4096];
    const ssize_t length = ::readlink(path.c_str(), link, sizeof link - 1);
    if (length < 0) fail("readlink " + path);
    link[length] = '\0';
    if (::symlink(link, target.c_str()) != 0) fail("symlink " + target);
    return;
  }
  if (S_ISDIR(found.st_mode)) {
    make_folder(target, 0755);
  } else {
    make_empty_file(target);
  }
  bind_read_only(path, target, whole_tree);
}

void show_system(const std::string& root) {
  for (const char* folder : kSystemFolders) show(root, std::string("/") + folder, true);
  make_folder(root + "/etc", 0755);
  DIR* etc = ::opendir("/etc");
  if (etc == nullptr) return;
  while (const dirent* entry = ::readdir(etc)) {
    const std::string name = entry->d_name;
    for (const std::string pattern : kEtcEntries) {
      const bool prefix = pattern.back() == '*';
      const std::string stem = prefix ? pattern.substr(0, pattern.size() - 1) : pattern;
      if (prefix ? name.compare(0, stem.size(), stem) == 0 : name == stem) {
        show(root, "/etc/" + name, true);
        break;
      }
    }
  }
  ::closedir(etc);
}

// The program's own files, where the system's folders do not show them.
void show_files(const std::string& root, const BoxSpec& spec) {
  for (const std::string& file : spec.shown_files) {
    struct stat there {};
    if (::lstat((root + file).c_str(), &there) == 0) continue;
    make_folders_to(root, file);
    show(root, file, false);
  }
}

// /box, /tmp and /dev/shm: one tmpfs, so that one bound holds for what they
// hold together; /box the box user's, the others anyone's with the sticky
// bit. With a writable box the host's folder stands for /box.
void make_scratch(const std::string& root, const BoxSpec& spec) {
  const std::string space = root + "/.scratch";
  make_folder(space, 0700);
  const std::string size = "size=" + std::to_string(spec.scratch_bytes) + ",mode=0755";
  if (::mount("box", space.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0)
    fail("mount the scratch tmpfs");
  make_folder(space + "/box", 0755);
  for (const char* shared : {"/tmp", "/shm"}) {
    make_folder(space + shared, 01777);
    if (::chmod((space + shared).c_str(), 01777) != 0) fail("chmod " + space + shared);
  }
  if (spec.user >= 0 && ::chown((space + "/box").c_str(), static_cast<uid_t>(spec.user),
                                static_cast<gid_t>(spec.group)) != 0)
    fail("chown /box");
  const std::string box = spec.writable_box.empty() ? space + "/box" : spec.writable_box;
  const std::pair<std::string, std::string> binds[] = {
      {box, root + "/box"}, {space + "/tmp", root + "/tmp"}, {space + "/shm", root + "/dev/shm"}};
  for (const auto& [source, target] : binds) {
    make_folder(target, 0755);
    if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
      fail("bind " + target);
  }
  if (::umount2(space.c_str(), MNT_DETACH) != 0 || ::rmdir(space.c_str()) != 0)
    fail("unmount " + space);
}

void make_devices(const std::string& root) {
  const std::string dev = root + "/dev";
  make_folder(dev, 0755);
  if (::mount("box", dev.c_str(), "tmpfs", MS_NOSUID | MS_NOEXEC, "size=64k,mode=0755") != 0)
    fail("mount /dev");
  for (const char* device : kDevices) {
    const std::string path = std::string("/dev/") + device;
    make_empty_file(root + path);
    if (::mount(path.c_str(), (root + path).c_str(), nullptr, MS_BIND, nullptr) != 0)
      fail("bind " + path);
  }
  const std::pair<const char*, const char*> links[] = {{"/proc/self/fd", "fd"},
                                                       {"/proc/self/fd/0", "stdin"},
                                                       {"/proc/self/fd/1", "stdout"},
                                                       {"/proc/self/fd/2", "stderr"}};
  for (const auto& [target, name] : links) {
    if (::symlink(target, (dev + "/" + name).c_str()) != 0) fail(std::string("symlink ") + name);
  }
}

void bring_up_loopback() {
  const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket < 0) fail("socket");
  ifreq request{};
  std::strcpy(request.ifr_name, "lo");
  if (::ioctl(socket, SIOCGIFFLAGS, &request) != 0) fail("loopback's flags");
  request.ifr_flags |= IFF_UP;
  if (::ioctl(socket, SIOCSIFFLAGS, &request) != 0) fail("loopback up");
  ::close(socket);
}

// Makes the view on the empty host folder root and enters it, in the box's
// first process (its /proc is this process namespace's); a network of its
// own gets its loopback up.
void make_view(const BoxSpec& spec, bool own_network) {
  const std::string& root = spec.folder;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail("make / private");
  if (::mount("box", root.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755") != 0)
    fail("mount the root tmpfs");
  show_system(root);
  make_devices(root);
  make_scratch(root, spec);
  show_files(root, spec);
  make_folder(root + "/proc", 0555);
  if (::mount("proc", (root + "/proc").c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC,
              nullptr) != 0)
    fail("mount /proc");
  if (own_network) bring_up_loopback();
  if (::sethostname("box", 3) != 0) fail("sethostname");
  if (::chdir(root.c_str()) != 0 || ::syscall(SYS_pivot_root, ".", ".") != 0) fail("pivot_root");
  if (::umount2(".", MNT_DETACH) != 0 || ::chdir("/") != 0) fail("unmount the host's root");
  for (const char* frozen : {"/", "/dev"}) {
    if (::mount(nullptr, frozen, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | kept_flags(frozen),
                nullptr) != 0)
      fail(std::string("remount ") + frozen + " read-only");
  }
}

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

// The box's first process: starts the program, reaps every process of the
// box (orphans come to it), and when the program ends ends the rest. Its
// own wait by the launcher then holds the usage of all of them. Writes the
// program's wait status (or why the box failed) to told.
[[noreturn]] void be_init(const BoxSpec& spec, bool own_network, int told) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  try {
    make_view(spec, own_network);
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
  if (program == 0) become_program(spec, "/box");
  if (program < 0) {
    write_all(told, std::string("error cannot start the solution: ") + std::strerror(errno) + "\n");
    ::_exit(1);
  }
  const InitEnd end = reap_all(program, spec.watched_memory_bytes, child_ended);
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

// Enters the holder's network (and user) namespace; false where it cannot,
// for the box to make its own.
bool join_network(bool own_users) {
  const bool joined =
      ::setns(kNetworkDescriptor, CLONE_NEWNET | (own_users ? CLONE_NEWUSER : 0)) == 0;
  ::close(kNetworkDescriptor);
  return joined;
}

// The namespaces; for a caller who is not root, a user namespace too. Sets
// own_network when the box has a network namespace of its own.
bool enter_namespaces(const BoxSpec& spec, bool* own_network, std::string* error) {
  const uid_t user = ::getuid();
  const gid_t group = ::getgid();
  const bool own_users = ::geteuid() != 0;
  *own_network = !(spec.joins_network && join_network(own_users));
  const int flags = CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWIPC | CLONE_NEWUTS |
                    (*own_network ? CLONE_NEWNET | (own_users ? CLONE_NEWUSER : 0) : 0);
  if (::unshare(flags) != 0) {
    *error = std::string("cannot make the box's namespaces: ") + std::strerror(errno);
    return false;
  }
  if (*own_network && own_users && !map_own_ids(user, group)) {
    *error = std::string("cannot map the box's user: ") + std::strerror(errno);
    return false;
  }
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

}  // namespace

bool run_in_own_view(const BoxSpec& spec, BoxEnd* end) {
  bool own_network = true;
  if (!enter_namespaces(spec, &own_network, &end->error)) return false;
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
    be_init(spec, own_network, told[1]);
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

int hold_network() {
  const uid_t user = ::getuid();
  const gid_t group = ::getgid();
  const bool own_users = ::geteuid() != 0;
  if (::unshare(CLONE_NEWNET | (own_users ? CLONE_NEWUSER : 0)) != 0) return 1;
  if (own_users && !map_own_ids(user, group)) return 1;
  try {
    bring_up_loopback();
  } catch (const ViewFailure&) {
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
}

void close_descriptors_from(int first) {
#ifdef SYS_close_range
  if (::syscall(SYS_close_range, first, ~0U, 0) == 0) return;
#endif
  for (int descriptor = first; descriptor < 65536; ++descriptor) ::close(descriptor);
}
