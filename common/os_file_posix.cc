// The file calls on a POSIX host.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "common/os_file.h"
#include "common/run_time_error.h"

namespace {

// Wraps POSIX descriptors in calls that return a code, 0 for success, with every errno translated
// by error_code_for. Opening stores the descriptor in an OsHandle, which the later calls narrow
// back to int until os_close ends its use. The writing flag matters only for EIO, which becomes a
// write or a read error.
int descriptor(OsHandle handle) { return static_cast<int>(handle); }

std::uint16_t open_with(const char* name, int flags, bool writing, OsHandle& handle) {
  const int opened = ::open(name, flags | O_CLOEXEC, 0666);
  if (opened < 0) return error_code_for(errno, writing);
  handle = opened;
  return 0;
}

}  // namespace

std::uint16_t os_open_for_reading(const char* name, OsHandle& handle) {
  return open_with(name, O_RDONLY, false, handle);
}

std::uint16_t os_create_for_writing(const char* name, OsHandle& handle) {
  return open_with(name, O_WRONLY | O_CREAT | O_TRUNC, true, handle);
}

std::uint16_t os_read(OsHandle handle, char* data, std::size_t size, std::size_t& count) {
  ssize_t got;
  do {
    got = ::read(descriptor(handle), data, size);
  } while (got < 0 && errno == EINTR);
  // A count of 0 with code 0 means the end of the input when size is not 0; a short count alone
  // does not.
  count = got > 0 ? static_cast<std::size_t>(got) : 0;
  return got < 0 ? error_code_for(errno, false) : 0;
}

std::uint16_t os_write(OsHandle handle, const char* data, std::size_t size) {
  while (size != 0) {
    const ssize_t count = ::write(descriptor(handle), data, size);
    // A partial write moves on: if 60 of 100 bytes are taken, the next call offers 40. An
    // interrupted call took nothing, so the same bytes are offered again.
    if (count < 0 && errno == EINTR) continue;
    // A count of 0 sets no errno, and retrying could loop for ever.
    if (count == 0) return error_code_for(ENOSPC, true);
    if (count < 0) return error_code_for(errno, true);
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  return 0;
}

std::uint16_t os_close(OsHandle handle, bool writing) {
  return ::close(descriptor(handle)) == 0 ? 0 : error_code_for(errno, writing);
}

OsHandle os_standard_output() {
  // Without this, writing to a pipe whose reader has gone would kill the process; now write fails
  // with EPIPE and os_write returns a code.
  std::signal(SIGPIPE, SIG_IGN);
  return STDOUT_FILENO;
}

bool os_is_terminal(OsHandle handle) { return ::isatty(descriptor(handle)) == 1; }

bool os_is_plain_file(OsHandle handle) {
  struct stat status;
  return ::fstat(descriptor(handle), &status) == 0 && S_ISREG(status.st_mode);
}

// Returns 0 for an empty file and also when stat fails.
std::uint64_t os_file_size(const char* name) {
  struct stat status;
  return ::stat(name, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

bool os_same_file(const char* first, const char* second) {
  // An inode number is unique only within its device, so both must match; links to one file
  // compare equal.
  struct stat a, b;
  return ::stat(first, &a) == 0 && ::stat(second, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

std::uint16_t error_code_for(int error_number, bool writing) {
  switch (error_number) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case EIO:
      return writing ? kDiskWriteError : kDiskReadError;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return kDiskWriteError;
    case ENOMEM:
      return kHeapOverflow;
    default:
      return static_cast<std::uint16_t>(error_number);
  }
}
