/*
 * Creates a uniquely named folder and removes it with its object, and switches the working folder
 * for a scope. Errors in the removal are dropped, so a destructor does not throw over them.
 */
#include "tests/support/temp_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "test_sets.XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in pattern itself.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Folders a test made read-only must become writable to be removed.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // Symbolic links are passed over because permissions follows them and would change a target
    // that may lie outside the folder.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

WorkingFolder::WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
  fs::current_path(folder);
}

WorkingFolder::~WorkingFolder() { fs::current_path(previous_); }
