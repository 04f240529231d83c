#include "testsets/host/whole_file.h"

#include <algorithm>
#include <cstring>

#include "testsets/host/file.h"

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 22;

// Sets error for a file that cannot be read; errno stays the system's, for
// a caller that names the file otherwise.
bool cannot_read(const std::string& path, std::string* error) {
  const int failure = errno;
  *error = path_error(path, "cannot be read", failure);
  errno = failure;
  return false;
}

}  // namespace

bool can_read(const std::string& path, std::string* error) {
  if (File::open_to_read(path).is_open()) return true;
  return cannot_read(path, error);
}

bool WholeFile::read(const std::string& path, std::string* error) {
  size_ = 0;
  File file = File::open_to_read(path);
  if (!file.is_open()) {
    return cannot_read(path, error);
  }
  // A plain file's size is known; anything else grows block by block.
  const long long plain_size = file.plain_size();
  const std::size_t first_room =
      plain_size >= 0 ? static_cast<std::size_t>(plain_size) : kBlockSize;
  if (buffer_.size() < first_room + kPadding) buffer_.resize(first_room + kPadding);
  for (;;) {
    // A full buffer (a plain file's known size read) takes one byte more to
    // tell the end from a file that went on, not room for a block more.
    const std::size_t room = buffer_.size() - kPadding - size_;
    char probe = 0;
    char* const into = room == 0 ? &probe : buffer_.data() + size_;
    const ssize_t count = file.read(into, room == 0 ? 1 : std::min(room, kBlockSize));
    if (count < 0) {
      size_ = 0;
      return cannot_read(path, error);
    }
    if (count == 0) break;
    if (room == 0) {
      // Doubling, so that a file that keeps growing copies little.
      buffer_.resize(std::max(2 * buffer_.size(), size_ + kBlockSize + kPadding));
      buffer_[size_] = probe;
    }
    size_ += static_cast<std::size_t>(count);
  }
  std::memset(buffer_.data() + size_, 0, kPadding);
  return true;
}
