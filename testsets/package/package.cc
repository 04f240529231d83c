#include "testsets/package/package.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "testsets/host/file.h"
#include "testsets/host/paths.h"
#include "testsets/package/version_control.h"

namespace {

// Where a folder package at folder/name stands: where a symbolic link there
// leads, as verify follows it, so that the package replaced is the folder
// itself and the link stays.
std::filesystem::path followed(const std::string& folder, const std::string& name, bool zipped) {
  const std::filesystem::path path = host_path(folder) / host_path(name);
  if (zipped || !is_link(path.string()) || !is_folder(path.string())) return path;
  const std::optional<std::string> target = resolved_path(path.string());
  return target ? host_path(*target) : path;
}

// Puts every file under source (none of the paths replaced) into staging,
// by hard links where the system allows, each link as a link; without
// version-control folders when asked, listing each file kept in kept
// unless it is nullptr.
bool keep_files(const std::string& source, const std::string& staging,
                const std::set<std::string>& replaced, bool version_control,
                std::vector<std::string>* kept, std::string* error) {
  if (!is_folder(source)) return true;
  bool stopped = false;
  // Each entry as its path stands in the package, a symbolic link not
  // resolved, with '/' between folders as the replaced names are.
  const auto keep = [&](const TreeEntry& entry) {
    const std::string copy = (host_path(staging) / host_path(entry.relative)).string();
    const bool is_replaced = replaced.count(entry.relative) != 0;
    std::error_code failure;
    if (entry.is_link) {
      // A link stays a link, pointing where it pointed.
      if (!is_replaced) failure = copy_link(entry.path, copy);
      if (!is_replaced && kept != nullptr) kept->push_back(entry.relative);
    } else if (entry.is_folder) {
      if (!version_control && is_version_control_folder(entry.name)) return WalkStep::kPast;
      failure = make_folders(copy);
    } else if (!is_replaced) {
      // A link, never a copy written in place: the destination's file itself
      // must not change before the new package replaces it.
      failure = link_or_copy(entry.path, copy);
      if (kept != nullptr) kept->push_back(entry.relative);
    }
    if (!failure) return WalkStep::kOn;
    *error = path_error(copy, {}, failure);
    stopped = true;
    return WalkStep::kStop;
  };
  if (const std::error_code failure = walk_tree(source, keep)) {
    *error = path_error(source, {}, failure);
    return false;
  }
  return !stopped;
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
  // As it stands, a link not followed.
  const bool link = is_link(target);
  const bool folder = !link && is_folder(target);
  if ((link || path_exists(target)) && folder != !zipped_) {
    *error = path_error(target, folder ? EISDIR : ENOTDIR);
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
  return keep_files(destination(), staging(), replaced, true, nullptr, error);
}

bool Package::keep_folder_files(const std::set<std::string>& replaced,
                                std::vector<std::string>* kept, std::string* error) {
  assert(zipped_ && !staging().empty());
  // The archive being written stands in the staging folder under its name.
  std::set<std::string> left_out = replaced;
  left_out.insert(name_ + ".zip");
  if (!keep_files(folder_package(), staging(), left_out, false, kept, error)) return false;
  std::sort(kept->begin(), kept->end());
  return true;
}

std::string Package::folder_package() const {
  return (host_path(folder_) / host_path(name_)).string();
}

bool Package::begin_archive(ArchivePlan plan, std::string* error) {
  assert(zipped_ && !staging().empty() && streamed_ == nullptr);
  streamed_ = std::make_unique<StreamedArchive>(archive_->temporary(), destination(), staging(),
                                                std::move(plan));
  return streamed_->begin(error);
}

void Package::test_ready(int test) {
  assert(streamed_ != nullptr);
  streamed_->test_ready(test);
}

bool Package::complete(std::string* error) {
  assert(!staging().empty());
  // A folder's syncs are taken now, while a signal still leaves every
  // destination as it was; the move that follows takes no time.
  if (!zipped_) return staging_.sync_contents(error);
  assert(streamed_ != nullptr);
  return streamed_->finish(error) && archive_->sync_contents(error);
}

bool Package::move_into_place(std::string* error) {
  assert(!staging().empty());
  if (!zipped_) return staging_.commit(error);
  return archive_->commit(error);
}
