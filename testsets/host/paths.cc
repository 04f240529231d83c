/*
 * Wraps std::filesystem in functions that take and give plain strings and report failure by their
 * return value, through the overloads that fill an error_code instead of throwing. Names pass
 * through host_path on their way into the library. Copying a file's bytes goes through File
 * instead, whose failures are read from errno, and link_or_copy falls back on that copy when no
 * hard link can be made.
 */
#include "testsets/host/paths.h"

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Reads errno, so it must come straight after the File call that failed, before another call can
// overwrite it.
std::error_code last_error() { return {errno, std::generic_category()}; }

PathKind kind_of(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return PathKind::kPlainFile;
    case fs::file_type::directory:
      return PathKind::kFolder;
    case fs::file_type::fifo:
      return PathKind::kFifo;
    case fs::file_type::not_found:
      return PathKind::kMissing;
    // None means that the look itself failed, unknown that something is there whose kind could not
    // be read.
    case fs::file_type::none:
    case fs::file_type::unknown:
      return PathKind::kUnreadable;
    default:
      return PathKind::kDevice;  // a device or a socket
  }
}

}  // namespace

PathKind path_kind(const std::string& path, std::error_code* failure) {
  std::error_code error;
  const fs::file_status status = fs::status(host_path(path), error);
  const PathKind kind = kind_of(status.type());
  // A missing path may be reported by its type alone, with no error set; the code is then filled
  // in, so that kMissing comes with a reason.
  if (failure != nullptr) {
    *failure = kind == PathKind::kMissing && !error
                   ? std::make_error_code(std::errc::no_such_file_or_directory)
                   : error;
  }
  return kind;
}

bool is_link(const std::string& path) {
  std::error_code ignored;
  return fs::is_symlink(host_path(path), ignored);
}

std::error_code make_folder(const std::string& path) {
  std::error_code failure;
  fs::create_directory(host_path(path), failure);
  return failure;
}

std::error_code make_folders(const std::string& path) {
  std::error_code failure;
  fs::create_directories(host_path(path), failure);
  return failure;
}

std::error_code list_folder(const std::string& path, std::vector<std::string>* names) {
  std::error_code failure;
  // Names are added after what the vector already holds, and those read before a failure stay in
  // it.
  for (fs::directory_iterator walk(host_path(path), failure), end; !failure && walk != end;
       walk.increment(failure)) {
    names->push_back(walk->path().filename().string());
  }
  return failure;
}

std::error_code walk_tree(const std::string& root,
                          const std::function<WalkStep(const TreeEntry&)>& visit) {
  const fs::path base = host_path(root);
  std::error_code failure;
  fs::recursive_directory_iterator walk(base, failure), end;
  // No option to skip unreadable folders is given, so one that cannot be opened ends the walk with
  // its error.
  for (; !failure && walk != end; walk.increment(failure)) {
    TreeEntry entry;
    entry.path = walk->path().string();
    // Worked out from the text of the two paths: under root "sets/a", the entry "sets/a/in/1.txt"
    // gives "in/1.txt".
    entry.relative = walk->path().lexically_relative(base).generic_string();
    entry.name = walk->path().filename().string();
    std::error_code ignored;  // an entry that cannot be looked at is a file, as found
    entry.is_link = walk->is_symlink(ignored);
    entry.is_folder = walk->is_directory(ignored);
    const WalkStep step = visit(entry);
    if (step == WalkStep::kStop) return {};
    // This holds for the next increment alone, so it is set anew for each entry to be passed by.
    if (step == WalkStep::kPast) walk.disable_recursion_pending();
  }
  return failure;
}

std::error_code copy_file(const std::string& from, const std::string& to, bool replace) {
  // Through File, not std::filesystem's copy: its descriptors are never
  // inherited by a child started meanwhile.
  File in = File::open_to_read(from);
  if (!in.is_open()) return last_error();
  File out = replace ? File::create(to) : File::create_new(to);
  if (!out.is_open()) return last_error();
  std::vector<char> block(std::size_t{1} << 16);
  // Reads take at most 65536 bytes, and 0 marks the end: with full reads, 150000 bytes come as
  // 65536, 65536 and 18928. A negative count is a failure, tested before the cast would make it a
  // huge size.
  for (ssize_t got; (got = in.read(block.data(), block.size())) != 0;) {
    if (got < 0 || !out.write({block.data(), static_cast<std::size_t>(got)})) return last_error();
  }
  // Closed by hand because a write error may show only at the close.
  if (!out.close()) return last_error();
  // The copy takes its source's mode, as a copy by the system does: a
  // setter's script stays runnable.
  std::error_code failure;
  const fs::perms mode = fs::status(host_path(from), failure).permissions();
  if (!failure) fs::permissions(host_path(to), mode, failure);
  return failure;
}

std::error_code link_or_copy(const std::string& from, const std::string& to) {
  std::error_code failure;
  fs::create_hard_link(host_path(from), host_path(to), failure);
  if (!failure) return failure;
  // Whatever stopped the link, a copy is tried; without replace, a file already at to makes that
  // fail too and is left as it was.
  return copy_file(from, to, false);
}

std::error_code copy_link(const std::string& from, const std::string& to) {
  std::error_code failure;
  fs::copy_symlink(host_path(from), host_path(to), failure);
  return failure;
}

std::error_code set_mode(const std::string& path, unsigned mode) {
  std::error_code failure;
  // The mask keeps the permission bits and drops a file type: 0100755 becomes 0755.
  fs::permissions(host_path(path), static_cast<fs::perms>(mode) & fs::perms::mask, failure);
  return failure;
}

std::string absolute_path(const std::string& path) {
  std::error_code failure;
  const fs::path absolute = fs::absolute(host_path(path), failure);
  return failure ? path : absolute.string();
}

std::optional<std::string> resolved_path(const std::string& path) {
  std::error_code failure;
  const fs::path target = fs::canonical(host_path(path), failure);
  if (failure) return std::nullopt;
  return target.string();
}

long long plain_file_size(const std::string& path) {
  std::error_code failure;
  const std::uintmax_t size = fs::file_size(host_path(path), failure);
  return failure ? -1 : static_cast<long long>(size);
}

std::string temporary_folder() {
  std::error_code failure;
  // The library also checks that the folder is there, so a TMPDIR that names no folder gives the
  // empty string.
  const fs::path folder = fs::temp_directory_path(failure);
  return failure ? std::string() : folder.string();
}
