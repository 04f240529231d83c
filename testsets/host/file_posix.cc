// file.h on a POSIX host.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "testsets/host/file.h"
#include "testsets/host/posix_calls.h"

std::filesystem::path host_path(const std::string& text) { return std::filesystem::path(text); }

bool disk_full_error(int error_number) { return error_number == ENOSPC || error_number == EDQUOT; }

File::~File() {
  if (handle_ >= 0) ::close(handle_);
}

File& File::operator=(File&& other) noexcept {
  // Without this test a move onto itself would close the descriptor and leave the object not open.
  if (this != &other) {
    if (handle_ >= 0) ::close(handle_);
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

File File::open_to_read(const std::string& path) {
  File file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status;
  if (file.is_open() && ::fstat(file.handle_, &status) == 0 && S_ISDIR(status.st_mode)) {
    // open takes a folder for reading without complaint, hence the look at its mode. The
    // assignment closes the descriptor, and errno is set after it so that the close cannot change
    // it.
    file = File();
    errno = EISDIR;
  }
  return file;
}

FileBytes::~FileBytes() {
  if (mapped_ != nullptr) ::munmap(mapped_, size_);
}

bool FileBytes::take(const std::string& path) {
  const File file = File::open_to_read(path);
  const long long size = file.is_open() ? file.plain_size() : -1;
  if (size < 0) {
    // The open worked but the file is not plain, which plain_size tells without a fitting errno;
    // after a failed open, errno is left as open set it.
    if (file.is_open()) errno = EINVAL;
    return false;
  }
  // mmap refuses a length of 0. The members keep their defaults, so bytes() is empty and the
  // destructor unmaps nothing.
  if (size == 0) return true;  // nothing to map
#ifdef MAP_POPULATE
  constexpr int kEveryPageAtOnce = MAP_POPULATE;
#else
  constexpr int kEveryPageAtOnce = 0;
#endif
  // The mapping outlasts the descriptor, which file closes on return; the bytes stay valid until
  // this object goes.
  void* const mapped = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ,
                              MAP_PRIVATE | kEveryPageAtOnce, file.handle_, 0);
  if (mapped == MAP_FAILED) return false;
  mapped_ = mapped;
  data_ = static_cast<const char*>(mapped);
  size_ = static_cast<std::size_t>(size);
  return true;
}

File File::create(const std::string& path) {
  return File(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

File File::create_new(const std::string& path) {
  // O_EXCL makes the test and the creation one step, so of two runs after the same name only one
  // gets it.
  return File(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

File File::open_to_write(const std::string& path) {
  return File(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
}

File File::open_any(const std::string& path) {
  return File(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

File File::open_plain_to_read(const std::string& path, PathKind* kind) {
  File file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.is_open()) {
    *kind = errno == ENOENT || errno == ENOTDIR ? PathKind::kMissing
            : errno == ENXIO                    ? PathKind::kDevice  // a socket
                                                : PathKind::kUnreadable;
    return file;
  }
  struct stat status;
  if (::fstat(file.handle_, &status) != 0) {
    *kind = PathKind::kUnreadable;
    return File();
  }
  *kind = S_ISREG(status.st_mode)    ? PathKind::kPlainFile
          : S_ISDIR(status.st_mode)  ? PathKind::kFolder
          : S_ISFIFO(status.st_mode) ? PathKind::kFifo
                                     : PathKind::kDevice;
  // The file opened above is closed by its destructor here; the caller learns the reason from
  // kind, not from errno.
  if (*kind != PathKind::kPlainFile) return File();
  // A plain file's reads never wait; the flag is cleared all the same.
  ::fcntl(file.handle_, F_SETFL, ::fcntl(file.handle_, F_GETFL) & ~O_NONBLOCK);
  return file;
}

bool give_umask_mode(const std::string& path) {
  // The umask is read by setting it, and set back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // Under a umask of 022 the folder gets 0755, where mkdtemp gives 0700.
  return ::chmod(path.c_str(), 0777 & ~mask) == 0;
}

long long File::plain_size() const {
  struct stat status;
  // On a File not open, fstat fails on the descriptor -1, so the answer is -1 as well.
  if (::fstat(handle_, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return static_cast<long long>(status.st_size);
}

// Asks again after a short count: of 10 bytes wanted, a pipe that gives 4, then 3, then its end
// makes 7. An error midway returns -1, not the count so far.
ssize_t File::read(char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t count = ::read(handle_, buffer + done, size - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return -1;
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  return static_cast<ssize_t>(done);
}

// Unlike File::read, returns after the first read that succeeds, so a running writer's output is
// passed on as it comes.
std::size_t read_some(FileHandle handle, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(handle, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    // The far side of a terminal gone reads as EIO: the end of the output.
    if (errno != EINTR) return 0;
  }
}

// data shrinks to what is still to be written: if 6 of 10 bytes are taken, the next call starts at
// the seventh. Empty data succeeds without a call, and a failure may leave the first part written.
bool File::write(std::string_view data) {
  while (!data.empty()) {
    const ssize_t count = ::write(handle_, data.data(), data.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = ENOSPC;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

void File::start_sync() {
  if (file_sync()) start_writing_out(handle_);
}

bool File::sync() {
  if (!file_sync()) return true;
  // A file system that cannot sync a folder (EINVAL) keeps no data to lose there.
  return ::fsync(handle_) == 0 || errno == EINVAL;
}

bool File::close() {
  const int descriptor = handle_;
  // Cleared before the close, so that the destructor does not close the same number again, which
  // another thread's open may have been given since. Closing a File that is not open succeeds.
  handle_ = -1;
  // After EINTR the descriptor is gone all the same (Linux): no retry.
  return descriptor < 0 || ::close(descriptor) == 0 || errno == EINTR;
}

int process_id() { return static_cast<int>(::getpid()); }

// rename does not cross file systems (EXDEV), so a temporary must be made on the file system of
// its destination.
bool rename_path(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

PrivateFolder::~PrivateFolder() { remove(); }

void PrivateFolder::remove() {
  // With an error code to fill, remove_all does not throw for a file system error, which matters
  // as the destructor calls this. Clearing path_ makes a second call do nothing.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  path_.clear();
}

bool PrivateFolder::create(const std::string& parent, const std::string& prefix,
                           std::string* error) {
  // "/tmp" and "run-" give "/tmp/run-XXXXXX". mkdtemp writes the name it chose over the six X in
  // place, so pattern holds the real path once it succeeds.
  std::string pattern = (std::filesystem::path(parent) / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    // Building the message may change errno, which the caller is promised unchanged.
    const int saved = errno;
    *error = path_error(pattern, saved);
    errno = saved;
    return false;
  }
  path_ = pattern;
  return true;
}

bool PrivateFolder::create_temporary(const std::string& prefix, std::string* error) {
  const char* base = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty counts as unset; otherwise the folder would be made relative to
  // the current one.
  return create(base != nullptr && *base != '\0' ? base : "/tmp", prefix, error);
}
