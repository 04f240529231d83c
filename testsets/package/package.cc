#include "testsets/package/package.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "testsets/host/file.h"
#include "testsets/package/archive.h"
#include "testsets/package/version_control.h"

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

// Puts every file under source (none of the paths replaced) into staging,
// by hard links where the system allows, each link as a link; without
// version-control folders when asked, listing each file kept in kept
// unless it is nullptr.
bool keep_files(const fs::path& source, const fs::path& staging,
                const std::set<std::string>& replaced, bool version_control,
                std::vector<std::string>* kept, std::string* error) {
  std::error_code failure;
  if (!fs::is_directory(source, failure)) return true;
  fs::recursive_directory_iterator walk(source, failure), end;
  for (; !failure && walk != end; walk.increment(failure)) {
    // As the path stands in the package, a symbolic link not resolved.
    const fs::path relative = walk->path().lexically_relative(source);
    const fs::path copy = staging / relative;
    // With '/' between folders on every host, as the replaced names are.
    const std::string name = relative.generic_string();
    const bool is_replaced = replaced.count(name) != 0;
    if (walk->is_symlink(failure)) {
      // A link stays a link, pointing where it pointed.
      if (!is_replaced) fs::copy_symlink(walk->path(), copy, failure);
      if (!is_replaced && kept != nullptr) kept->push_back(name);
    } else if (walk->is_directory(failure)) {
      if (!version_control && is_version_control_folder(relative.filename().string())) {
        walk.disable_recursion_pending();
        continue;
      }
      fs::create_directories(copy, failure);
    } else if (!is_replaced) {
      // A link, never a copy written in place: the destination's file itself
      // must not change before the new package replaces it.
      fs::create_hard_link(walk->path(), copy, failure);
      if (failure) {
        failure.clear();
        fs::copy_file(walk->path(), copy, failure);
      }
      if (kept != nullptr) kept->push_back(name);
    }
    if (failure) {
      *error = copy.string() + ": " + failure.message();
      return false;
    }
  }
  if (failure) *error = source.string() + ": " + failure.message();
  return !failure;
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
  return keep_files(host_path(destination()), host_path(staging()), replaced, true, nullptr, error);
}

bool Package::keep_folder_files(const std::set<std::string>& replaced,
                                std::vector<std::string>* kept, std::string* error) {
  assert(zipped_ && !staging().empty());
  // The archive being written stands in the staging folder under its name.
  std::set<std::string> left_out = replaced;
  left_out.insert(name_ + ".zip");
  if (!keep_files(host_path(folder_package()), host_path(staging()), left_out, false, kept, error))
    return false;
  std::sort(kept->begin(), kept->end());
  return true;
}

std::string Package::folder_package() const {
  return (host_path(folder_) / host_path(name_)).string();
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
  return archive_->sync_contents(error);
}

bool Package::move_into_place(std::string* error) {
  assert(!staging().empty());
  if (!zipped_) return staging_.commit(error);
  return archive_->commit(error);
}
