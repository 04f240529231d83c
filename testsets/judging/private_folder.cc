/*
 * Makes a uniquely named folder and deletes it with its contents when the object goes; a failed
 * creation leaves an empty path and an error text.
 */
#include "testsets/judging/private_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

PrivateFolder::PrivateFolder(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  path_ = make_folder_under(base != nullptr && *base != '\0' ? base : "/tmp", prefix);
  if (path_.empty())
    error_ = std::string("cannot make a temporary folder: ") + std::strerror(errno);
}

PrivateFolder::~PrivateFolder() {
  // The error_code overload reports failures here instead of throwing from a destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string make_folder_under(const std::string& parent, const std::string& prefix) {
  std::string pattern = parent + "/" + prefix + ".XXXXXX";
  // mkdtemp overwrites the X's in pattern itself.
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}
