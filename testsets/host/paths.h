// The tool's calls on names in the file system, made here and nowhere else:
// what stands at a path, folders made and listed, a tree walked, files
// copied and linked, a file's mode, a path made absolute. One source for
// every host (std::filesystem does each host's part, File the copies). A
// call that fails returns the system's error, for the caller to name the
// path with path_error (file.h) in its own words.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "testsets/host/file.h"

// What stands at path, a symbolic link followed. When it is kMissing or
// kUnreadable (it cannot be looked at), failure, unless null, is why.
PathKind path_kind(const std::string& path, std::error_code* failure = nullptr);
inline bool is_folder(const std::string& path) { return path_kind(path) == PathKind::kFolder; }
inline bool is_plain_file(const std::string& path) {
  return path_kind(path) == PathKind::kPlainFile;
}
// Whether anything at all stands at path, as far as it can be looked at.
inline bool path_exists(const std::string& path) {
  const PathKind kind = path_kind(path);
  return kind != PathKind::kMissing && kind != PathKind::kUnreadable;
}
// Whether a symbolic link stands at path itself.
bool is_link(const std::string& path);

// Creates the folder at path; a folder there already is no failure.
std::error_code make_folder(const std::string& path);
// Creates the folder at path and every folder above it that is missing.
std::error_code make_folders(const std::string& path);

// The names in the folder at path (neither "." nor ".."), in no set order.
std::error_code list_folder(const std::string& path, std::vector<std::string>* names);

// One entry met by walk_tree.
struct TreeEntry {
  std::string path;        // the root and the relative path, joined as the host joins them
  std::string relative;    // under the root, with '/' between folders on every host
  std::string name;        // the last part
  bool is_link = false;    // a symbolic link, never followed into
  bool is_folder = false;  // a folder, or a link to one
};
// What the walk does after an entry.
enum class WalkStep {
  kOn,    // goes on, into the entry if it is a folder
  kPast,  // goes on, but not into the entry
  kStop,  // ends the walk
};
// Visits every entry under root, a folder before what it holds, links not
// followed. A root that is not there is an error. kStop ends the walk
// without one.
std::error_code walk_tree(const std::string& root,
                          const std::function<WalkStep(const TreeEntry&)>& visit);

// Copies the file from to to, with its mode; a file at to is replaced only
// when replace. Its descriptors, File's, are never inherited.
std::error_code copy_file(const std::string& from, const std::string& to, bool replace);
// Puts the file at from at to as well: a hard link where the system makes
// one, else a copy.
std::error_code link_or_copy(const std::string& from, const std::string& to);
// Puts at to a symbolic link to where the one at from points.
std::error_code copy_link(const std::string& from, const std::string& to);

// Sets the permission bits of path to mode (0755 and the like), as far as
// the host has them.
std::error_code set_mode(const std::string& path, unsigned mode);

// path from the root: joined to the working folder when relative; path
// itself when the working folder cannot be known.
std::string absolute_path(const std::string& path);
// Where path leads, every link on the way resolved; nullopt when it cannot
// be (nothing there).
std::optional<std::string> resolved_path(const std::string& path);

// The size of the plain file at path, or -1 where it is not known.
long long plain_file_size(const std::string& path);

// The host's folder for temporaries (TMPDIR on POSIX hosts); empty when
// there is none.
std::string temporary_folder();
