#include "testsets/package/package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "testsets/package/archive.h"
#include "testsets/package/file_exchange.h"

namespace fs = std::filesystem;

std::string path_error(const std::string& path) { return path + ": " + std::strerror(errno); }

bool write_whole_file(const std::string& path, const std::string& content, std::string* error) {
  const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool written = handle >= 0;
  std::size_t done = 0;
  while (written && done < content.size()) {
    const ssize_t count = ::write(handle, content.data() + done, content.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) errno = ENOSPC;
    written = count > 0;
    if (written) done += static_cast<std::size_t>(count);
  }
  if (handle >= 0 && ::close(handle) != 0) written = false;
  if (!written) *error = path_error(path);
  return written;
}

Package::Package(std::string folder, std::string name, bool zipped)
    : folder_(std::move(folder)), name_(std::move(name)), zipped_(zipped) {}

Package::~Package() {
  if (staging_.empty()) return;
  std::error_code ignored;
  fs::remove_all(staging_, ignored);
}

std::string Package::destination() const {
  return (fs::path(folder_) / (zipped_ ? name_ + ".zip" : name_)).string();
}

bool Package::begin(std::string* error) {
  std::error_code failure;
  fs::create_directories(folder_, failure);
  if (failure) {
    *error = folder_ + ": " + failure.message();
    return false;
  }
  // A destination that is there already must be of the package's kind, or
  // the package would replace something else.
  const std::string target = destination();
  struct stat status;
  if (::lstat(target.c_str(), &status) == 0) {
    const bool folder = S_ISDIR(status.st_mode);
    if (folder != !zipped_) {
      errno = folder ? EISDIR : ENOTDIR;
      *error = path_error(target);
      return false;
    }
  }
  std::string pattern = (fs::path(folder_) / ("." + name_ + ".XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    *error = path_error(folder_);
    return false;
  }
  staging_ = pattern;
  return true;
}

bool Package::keep_other_files(const std::set<std::string>& replaced, std::string* error) {
  assert(!zipped_ && !staging_.empty());
  const fs::path target = destination();
  std::error_code failure;
  if (!fs::is_directory(target, failure)) return true;
  fs::recursive_directory_iterator walk(target, failure), end;
  for (; !failure && walk != end; walk.increment(failure)) {
    const fs::path relative = fs::relative(walk->path(), target, failure);
    if (failure) break;
    const fs::path kept = fs::path(staging_) / relative;
    if (walk->is_directory(failure)) {
      fs::create_directories(kept, failure);
    } else if (replaced.count(relative.string()) == 0) {
      // A link, never a copy written in place: the destination's file itself
      // must not change before the new package replaces it.
      fs::create_hard_link(walk->path(), kept, failure);
      if (failure) {
        failure.clear();
        fs::copy_file(walk->path(), kept, failure);
      }
    }
    if (failure) {
      *error = kept.string() + ": " + failure.message();
      return false;
    }
  }
  if (failure) *error = target.string() + ": " + failure.message();
  return !failure;
}

std::string Package::archive_beside() const {
  return (fs::path(staging_) / (name_ + ".zip")).string();
}

bool Package::complete(const std::vector<std::string>& files, const std::string& archive_folder,
                       std::string* error) {
  assert(!staging_.empty());
  return !zipped_ ||
         write_archive(archive_beside(), destination(), staging_, files, archive_folder, error);
}

bool Package::move_into_place(std::string* error) {
  assert(!staging_.empty());
  const std::string target = destination();
  if (zipped_ && ::rename(archive_beside().c_str(), target.c_str()) != 0) {
    *error = path_error(target);
    return false;
  }
  if (!zipped_ && !put_in_place(staging_, target, error)) return false;
  // What is left at the staging name (the old folder package, if there was
  // one, or the archive's files) goes.
  std::error_code failure;
  fs::remove_all(staging_, failure);
  if (failure) {
    *error = staging_ + ": " + failure.message();
    return false;
  }
  staging_.clear();
  return true;
}
