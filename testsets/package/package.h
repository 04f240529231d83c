// A package is never seen half-written: its files are written into a folder
// beside the destination (DIR/.NAME.XXXXXX, which also takes the archive
// when zipped), and only a complete package is moved into place, as the
// folder DIR/NAME or the archive DIR/NAME.zip. What
// stood there before stays intact until the complete package replaces it,
// and nothing of a failed package is left behind.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "testsets/host/replacing.h"
#include "testsets/package/archive.h"

class Package {
 public:
  // A package that will stand at folder / name (with ".zip" when zipped).
  Package(std::string folder, std::string name, bool zipped);
  // Dropped before it is in place, the folder being written goes.
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // Checks the destination can take a package and creates the folder to
  // write it in. On failure, error is one line naming the path and the
  // system's error.
  bool begin(std::string* error);
  // For a package that replaces only some files of the folder package at the
  // destination: puts every other file of it (none of the paths replaced)
  // into the staging folder, by hard links where the system allows, so that
  // the complete package moved into place still holds them. Nothing there
  // is changed; a destination that is not there yet gives nothing.
  bool keep_other_files(const std::set<std::string>& replaced, std::string* error);
  // For an archive made over the folder package of its name (DIR/NAME
  // beside DIR/NAME.zip): the same from that folder, its version-control
  // folders left out, each file kept listed in kept (relative to the
  // package, '/' between folders) for the archive to hold.
  bool keep_folder_files(const std::set<std::string>& replaced, std::vector<std::string>* kept,
                         std::string* error);
  // The folder package of the name: the destination itself, or for an
  // archive the folder beside it.
  std::string folder_package() const;
  // The folder the package is written in.
  const std::string& staging() const { return staging_.staging(); }
  // The destination's path.
  std::string destination() const;

  // Zipped: begins writing the archive of the plan's files (paths inside
  // the staging folder, archive.h) while its tests are still being made.
  bool begin_archive(ArchivePlan plan, std::string* error);
  // Zipped: the made test's files are in the staging folder, for the
  // archive to take.
  void test_ready(int test);
  // Makes the package complete beside its destination: its archive
  // finished, or its folder's files synced. The destination is not touched
  // yet, so that a run stopped now leaves it as it was.
  bool complete(std::string* error);
  // Moves the complete package into place, a step that takes no time,
  // once every file of it is synced (replacing.h).
  bool move_into_place(std::string* error);

 private:
  std::string folder_;
  std::string name_;
  bool zipped_;
  // The package's files; moved into place as the package when not zipped.
  ReplacingFolder staging_;
  // Zipped: the archive, written in the staging folder.
  std::unique_ptr<ReplacingFile> archive_;
  // The archive being written; last, so that its writing stops before the
  // folder it writes in goes.
  std::unique_ptr<StreamedArchive> streamed_;
};
