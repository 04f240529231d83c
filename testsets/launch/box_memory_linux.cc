#include "testsets/launch/box_memory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A process's own resident bytes from its statm ("size resident shared
// ..." in pages); 0 when it is gone.
std::uint64_t own_resident_bytes(const char* pid) {
  char path[300];
  std::snprintf(path, sizeof path, "/proc/%s/statm", pid);
  const int file = ::open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  char text[128];
  const ssize_t got = ::read(file, text, sizeof text - 1);
  ::close(file);
  if (got <= 0) return 0;
  text[got] = '\0';
  unsigned long long size = 0, resident = 0, shared = 0;
  if (std::sscanf(text, "%llu %llu %llu", &size, &resident, &shared) != 3 || shared > resident)
    return 0;
  return (resident - shared) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

std::uint64_t box_memory_in_use() {
  std::uint64_t total = 0;
  if (DIR* processes = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(processes)) {
      // The init itself (pid 1) is the tool's, not the solution's.
      if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9' && std::atoi(entry->d_name) > 1)
        total += own_resident_bytes(entry->d_name);
    }
    ::closedir(processes);
  }
  struct statvfs files {};
  if (::statvfs("/tmp", &files) == 0)
    total += static_cast<std::uint64_t>(files.f_blocks - files.f_bfree) * files.f_frsize;
  return total;
}
