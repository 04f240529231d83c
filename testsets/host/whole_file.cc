#include "testsets/host/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 22;

// Opens path for reading, refusing a folder; -1 with error set on failure.
int open_file(const std::string& path, std::string& error, struct stat& status) {
  const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) {
    error = std::strerror(errno);
    return -1;
  }
  const int refusal = ::fstat(handle, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
  if (refusal != 0) {
    error = std::strerror(refusal);
    ::close(handle);
    return -1;
  }
  return handle;
}

}  // namespace

bool can_read(const std::string& path, std::string& error) {
  struct stat status;
  const int handle = open_file(path, error, status);
  if (handle < 0) return false;
  ::close(handle);
  return true;
}

bool can_create(const std::string& path, std::string& error) {
  const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (handle < 0) {
    error = std::strerror(errno);
    return false;
  }
  ::close(handle);
  return true;
}

bool can_replace(const std::string& path, std::string& error) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return true;
  error = std::strerror(EISDIR);
  return false;
}

bool WholeFile::read(const std::string& path, std::string& error) {
  size_ = 0;
  struct stat status;
  const int handle = open_file(path, error, status);
  if (handle < 0) return false;
  // A plain file's size is known; anything else grows block by block.
  const std::size_t first_room =
      S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : kBlockSize;
  if (buffer_.size() < first_room + kPadding) buffer_.resize(first_room + kPadding);
  for (;;) {
    // A full buffer (a plain file's known size read) takes one byte more to
    // tell the end from a file that went on, not room for a block more.
    const std::size_t room = buffer_.size() - kPadding - size_;
    char probe = 0;
    char* const into = room == 0 ? &probe : buffer_.data() + size_;
    const ssize_t count = ::read(handle, into, room == 0 ? 1 : std::min(room, kBlockSize));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = std::strerror(errno);
      ::close(handle);
      size_ = 0;
      return false;
    }
    if (count == 0) break;
    if (room == 0) {
      // Doubling, so that a file that keeps growing copies little.
      buffer_.resize(std::max(2 * buffer_.size(), size_ + kBlockSize + kPadding));
      buffer_[size_] = probe;
    }
    size_ += static_cast<std::size_t>(count);
  }
  ::close(handle);
  std::memset(buffer_.data() + size_, 0, kPadding);
  return true;
}
