// box_view.h on Linux: the template made of binds of the host's system, and
// a run's own mounts made on a copy of it.
#include "testsets/launch/box_view.h"

#include <dirent.h>
#include <fcntl.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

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

// The run's scratch, staged on /proc before its own /proc is mounted there:
// one tmpfs for /box, /tmp, /dev/shm and /program, so that one bound holds
// for what they hold together; /box the box user's, /tmp and /dev/shm
// anyone's with the sticky bit.
void make_scratch(const RunMounts& mounts) {
  const std::string size = "size=" + std::to_string(mounts.scratch_bytes) + ",mode=0755";
  if (::mount("box", "/proc", "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0)
    fail("mount the scratch tmpfs");
  for (const char* folder : {"/proc/box", "/proc/program"}) make_folder(folder, 0755);
  for (const char* shared : {"/proc/tmp", "/proc/shm"}) {
    make_folder(shared, 01777);
    if (::chmod(shared, 01777) != 0) fail(std::string("chmod ") + shared);
  }
  if (mounts.user >= 0 &&
      ::chown("/proc/box", static_cast<uid_t>(mounts.user), static_cast<gid_t>(mounts.group)) != 0)
    fail("chown /box");
  const std::pair<const char*, const char*> binds[] = {{"/proc/box", "/box"},
                                                       {"/proc/tmp", "/tmp"},
                                                       {"/proc/shm", "/dev/shm"},
                                                       {"/proc/program", "/program"}};
  for (const auto& [source, target] : binds) {
    // A writable box stands in the template already.
    if (mounts.writable_box && std::strcmp(target, "/box") == 0) continue;
    if (::mount(source, target, nullptr, MS_BIND, nullptr) != 0)
      fail(std::string("bind ") + target);
  }
  if (::umount2("/proc", MNT_DETACH) != 0) fail("unmount the staged scratch");
}

// Copies the open file from into the new file at path, with its mode.
void copy_file(int from, const std::string& path) {
  struct stat source {};
  if (::fstat(from, &source) != 0) fail("stat " + path);
  const int to =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source.st_mode & 0755);
  if (to < 0) fail("create " + path);
  off_t offset = 0;
  while (offset < source.st_size) {
    const ssize_t sent =
        ::sendfile(to, from, &offset, static_cast<std::size_t>(source.st_size - offset));
    if (sent <= 0) {
      ::close(to);
      fail("copy " + path);
    }
  }
  ::close(to);
}

// The program's files, copied from the descriptors opened on them before
// the template was entered (a bind from there would cross mount
// namespaces); then /program read-only as a whole.
void show_programs(const RunMounts& mounts) {
  for (const auto& [descriptor, name] : mounts.programs) copy_file(descriptor, "/program/" + name);
  if (::mount(nullptr, "/program", nullptr,
              MS_REMOUNT | MS_BIND | MS_RDONLY | kept_flags("/program"), nullptr) != 0)
    fail("remount /program read-only");
}

}  // namespace

void make_template_view(const std::string& root, const std::string& writable_box) {
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail("make / private");
  if (::mount("box", root.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755") != 0)
    fail("mount the root tmpfs");
  show_system(root);
  make_devices(root);
  make_folder(root + "/dev/shm", 0755);
  for (const char* point : {"/box", "/tmp", "/program"}) make_folder(root + point, 0755);
  make_folder(root + "/proc", 0555);
  if (!writable_box.empty() &&
      ::mount(writable_box.c_str(), (root + "/box").c_str(), nullptr, MS_BIND, nullptr) != 0)
    fail("bind the writable /box");
  // In a user namespace the kernel mounts a new /proc only where one in view
  // shows all of its own: the host's, under each run's own /proc, which
  // nothing in the box may unmount.
  if (::geteuid() != 0 &&
      ::mount("/proc", (root + "/proc").c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
    fail("bind the host's /proc");
  if (::chdir(root.c_str()) != 0 || ::syscall(SYS_pivot_root, ".", ".") != 0) fail("pivot_root");
  if (::umount2(".", MNT_DETACH) != 0 || ::chdir("/") != 0) fail("unmount the host's root");
  for (const char* frozen : {"/", "/dev"}) {
    if (::mount(nullptr, frozen, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | kept_flags(frozen),
                nullptr) != 0)
      fail(std::string("remount ") + frozen + " read-only");
  }
}

void make_run_mounts(const RunMounts& mounts) {
  make_scratch(mounts);
  if (::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
    fail("mount /proc");
  show_programs(mounts);
  if (::sethostname("box", 3) != 0) fail("sethostname");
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
