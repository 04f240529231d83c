// A package is never seen half-written: its files are written into a folder
// beside the destination (DIR/.NAME.XXXXXX, which also takes the archive
// when zipped), and only a complete package is moved into place, as the
// folder DIR/NAME or the archive DIR/NAME.zip. What
// stood there before stays intact until the complete package replaces it,
// and nothing of a failed package is left behind.
#pragma once

#include <set>
#include <string>
#include <vector>

class Package {
 public:
  // A package that will stand at folder / name (with ".zip" when zipped).
  Package(std::string folder, std::string name, bool zipped);
  ~Package();  // removes the folder being written, if it is still there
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
  // The folder the package is written in.
  const std::string& staging() const { return staging_; }
  // The destination's path.
  std::string destination() const;

  // Makes the package complete beside its destination: an archive of the
  // files is written (the files are given by their paths inside the staging
  // folder, in the order an archive lists them, and stored under those paths
  // inside archive_folder, or at its root when that is empty); a folder is
  // complete as it stands. The destination is not touched yet, so that a run
  // stopped now leaves it as it was.
  bool complete(const std::vector<std::string>& files, const std::string& archive_folder,
                std::string* error);
  // Moves the complete package into place, a step that takes no time.
  bool move_into_place(std::string* error);

 private:
  std::string archive_beside() const;

  std::string folder_;
  std::string name_;
  bool zipped_;
  std::string staging_;
};

// Writes content to path (a new file); false with error set on failure.
bool write_whole_file(const std::string& path, const std::string& content, std::string* error);

// "path: the system's error" for the last failed call.
std::string path_error(const std::string& path);
