#include "testsets/package/package.h"

#include <cassert>
#include <filesystem>

#include "testsets/host/file.h"
#include "testsets/package/archive.h"

namespace fs = std::filesystem;

namespace {

// Where a folder package at folder/name stands: where a symbolic link there
// leads, as verify follows it, so that the package replaced is the folder
// itself and the link stays.
fs::path followed(const std::string& folder, const std::string& name, bool zipped) {
  const fs::path path = host_path(folder) / host_path(name);
  std::error_code failure;
  if (zipped || !fs::is_symlink(path, failure) || !fs::is_directory(path, failure)) return path;
  const fs::path target = fs::canonical(path, failure);
  return failure ? path : target;
}

}  // namespace

Package::Package(std::string folder, std::string name, bool zipped)
    : folder_(followed(folder, name, zipped).parent_path().string()),
      name_(followed(folder, name, zipped).filename().string()),
      zipped_(zipped),
      staging_(folder_, name_) {}

std::string Package::destination() const {
  return (host_path(folder_) / host_path(zipped_ ? name_ + ".zip" : name_)).string();
}

bool Package::begin(std::string* error) {
  // A destination that is there already must be of the package's kind, or
  // the package would replace something else.
  const std::string target = destination();
  std::error_code failure;
  const fs::file_status status = fs::symlink_status(host_path(target), failure);
  if (fs::exists(status) && fs::is_directory(status) != !zipped_) {
    *error = path_error(target, fs::is_directory(status) ? EISDIR : ENOTDIR);
    return false;
  }
  if (!staging_.begin(error)) return false;
  if (zipped_) {
    archive_ =
        std::make_unique<ReplacingFile>(target, (host_path(staging()) / (name_ + ".zip")).string());
  }
  return true;
}

bool Package::keep_other_files(const std::set<std::string>& replaced, std::string* error) {
  assert(!zipped_ && !staging().empty());
  const fs::path target = host_path(destination());
  std::error_code failure;
  if (!fs::is_directory(target, failure)) return true;
  fs::recursive_directory_iterator walk(target, failure), end;
  for (; !failure && walk != end; walk.increment(failure)) {
    // As the path stands in the package, a symbolic link not resolved.
    const fs::path relative = walk->path().lexically_relative(target);
    const fs::path kept = host_path(staging()) / relative;
    // With '/' between folders on every host, as the replaced names are.
    const bool is_replaced = replaced.count(relative.generic_string()) != 0;
    if (walk->is_symlink(failure)) {
      // A link stays a link, pointing where it pointed.
      if (!is_replaced) fs::copy_symlink(walk->path(), kept, failure);
    } else if (walk->is_directory(failure)) {
      fs::create_directories(kept, failure);
    } else if (!is_replaced) {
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

bool Package::complete(const std::vector<std::string>& files, const std::string& archive_folder,
                       std::string* error) {
  assert(!staging().empty());
  // A folder's syncs are taken now, while a signal still leaves every
  // destination as it was; the move that follows takes no time.
  if (!zipped_) return staging_.sync_contents(error);
  if (!write_archive(archive_->temporary(), destination(), staging(), files, archive_folder,
                     error)) {
    return false;
  }
  std::string why;
  if (archive_->sync_contents(&why)) return true;
  *error = destination() + ": " + why;
  return false;
}

bool Package::move_into_place(std::string* error) {
  assert(!staging().empty());
  if (!zipped_) return staging_.commit(error);
  std::string why;
  if (archive_->commit(&why)) return true;
  *error = destination() + ": " + why;
  return false;
}
