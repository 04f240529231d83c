/*
 * Replaces a file or folder by writing the new one beside it, syncing it, then moving it over.
 * Both classes go through begin, the caller's writing, sync_contents and commit in that order, and
 * commit syncs by itself where synced_ is still false. A file's temporary is removed by its
 * destructor or through the single interruption slot, which the whole process shares. sync_tree
 * spreads a folder's syncs over threads and reports a failure once they have joined.
 */
#include "testsets/host/replacing.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "testsets/host/file.h"
#include "testsets/host/file_exchange.h"
#include "testsets/host/interruption.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCannotWrite = "cannot be written";

// The one file a signal that ends the run at once removes.
const ReplacingFile* named_at_interruption = nullptr;

// "report.txt" has an empty parent path, which names no folder to sync, so it becomes ".";
// "out/report.txt" gives "out".
std::string folder_of(const std::string& path) {
  const fs::path folder = host_path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

}  // namespace

ReplacingFile::ReplacingFile(std::string destination, std::string temporary)
    : destination_(std::move(destination)),
      temporary_(temporary.empty() ? destination_ + ".partial-" + std::to_string(process_id())
                                   : std::move(temporary)) {}

// The removal comes before the forgetting, so a signal between the two still finds the temporary
// named.
ReplacingFile::~ReplacingFile() {
  if (!pending_) return;
  remove_file(temporary_);
  forget_temporary();
}

// The first object to ask keeps the slot until it forgets it; another one alive meanwhile goes
// unnamed and leaves its temporary to its destructor. The pointer handed over is into temporary_,
// which no method changes.
void ReplacingFile::name_temporary() {
  if (named_at_interruption != nullptr) return;
  named_at_interruption = this;
  remove_at_interruption(temporary_.c_str());
}

// An object that never got the slot must not clear it, or the holder's temporary would no longer
// go at a signal.
void ReplacingFile::forget_temporary() {
  if (named_at_interruption != this) return;
  remove_at_interruption(nullptr);
  named_at_interruption = nullptr;
}

bool ReplacingFile::begin(std::string* error) {
  std::error_code failure;
  if (fs::is_directory(host_path(destination_), failure)) {
    *error = path_error(destination_, kCannotWrite, EISDIR);
    return false;
  }
  // Named before it is created, so that no signal finds the file there and unnamed.
  name_temporary();
  File file = File::create(temporary_);
  if (!file.is_open() || !file.close()) {
    *error = path_error(destination_, kCannotWrite);
    forget_temporary();
    return false;
  }
  return true;
}

bool ReplacingFile::write(std::string_view content, std::string* error) {
  name_temporary();
  File file = File::create(temporary_);
  if (!file.is_open() || !file.write(content) || !file.close()) {
    *error = path_error(destination_, kCannotWrite);
    return false;
  }
  return true;
}

bool ReplacingFile::sync_contents(std::string* error) {
  // The writer may have written the temporary by its name alone, or put
  // another file there: the data synced is what stands there now.
  File file = File::open_any(temporary_);
  synced_ = file.is_open() && file.sync() && file.close();
  if (!synced_) *error = path_error(destination_, kCannotWrite);
  return synced_;
}

bool ReplacingFile::commit(std::string* error) {
  if (!(synced_ || sync_contents(error))) return false;
  if (!rename_path(temporary_, destination_)) {
    *error = path_error(destination_, kCannotWrite);
    return false;
  }
  // The rename has used up the temporary's name, so the destructor has nothing left to remove. A
  // folder sync that fails below returns false with the new content already at the destination.
  pending_ = false;
  forget_temporary();
  if (!sync_path(folder_of(destination_))) {
    *error = path_error(destination_, kCannotWrite);
    return false;
  }
  return true;
}

ReplacingFolder::ReplacingFolder(std::string parent, std::string name)
    : parent_(std::move(parent)), name_(std::move(name)) {}

std::string ReplacingFolder::destination() const {
  return (host_path(parent_) / host_path(name_)).string();
}

bool ReplacingFolder::begin(std::string* error) {
  std::error_code failure;
  fs::create_directories(host_path(parent_), failure);
  if (failure) {
    *error = path_error(parent_, {}, failure);
    return false;
  }
  if (!staging_.create(parent_, "." + name_ + ".", error)) {
    *error = path_error(parent_);
    return false;
  }
  // The folder is made private, as a temporary; once in place it is the
  // user's, with the mode mkdir gives under their umask.
  if (!give_umask_mode(staging_.path())) {
    *error = path_error(staging_.path());
    return false;
  }
  return true;
}

bool ReplacingFolder::sync_contents(std::string* error) {
  synced_ = sync_tree(staging(), error);
  return synced_;
}

bool ReplacingFolder::commit(std::string* error) {
  const std::string target = destination();
  if (!(synced_ || sync_contents(error)) || !put_in_place(staging(), target, error)) return false;
  if (!sync_path(parent_)) {
    *error = path_error(parent_);
    return false;
  }
  // What is left at the staging name, the old folder if there was one, goes.
  std::error_code failure;
  fs::remove_all(host_path(staging()), failure);
  if (failure) {
    *error = path_error(staging(), {}, failure);
    return false;
  }
  staging_.release();
  return true;
}

bool sync_tree(const std::string& path, std::string* error) {
  if (!file_sync()) return true;
  std::vector<std::string> entries;
  std::error_code failure;
  fs::recursive_directory_iterator walk(host_path(path), failure), end;
  for (; !failure && walk != end; walk.increment(failure)) {
    // A link is left out: its target may lie outside the tree or not exist.
    if (!walk->is_symlink(failure)) entries.push_back(walk->path().string());
  }
  if (failure) {
    *error = path_error(path, {}, failure);
    return false;
  }
  entries.push_back(path);
  // A sync waits on the disk: many at once share its flushes.
  const std::size_t threads =
      std::min<std::size_t>(entries.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<std::size_t> next{0};
  // One slot per entry, and next gives each index to one thread alone, so the slots need no lock.
  std::vector<int> failures(entries.size(), 0);
  auto sync_some = [&] {
    for (std::size_t k = next++; k < entries.size(); k = next++) {
      if (!sync_path(entries[k])) failures[k] = errno;
    }
  };
  std::vector<std::thread> workers;
  // The calling thread takes a share too: 3 entries on 8 cores give 3 threads, of which 2 are
  // started here.
  for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(sync_some);
  sync_some();
  for (std::thread& worker : workers) worker.join();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (failures[k] != 0) {
      *error = path_error(entries[k], failures[k]);
      return false;
    }
  }
  return true;
}
