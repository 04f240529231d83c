// file_exchange.h on a POSIX host: Linux's atomic exchange where there is one
// (posix_calls.h), else the renames.
#include "testsets/host/file_exchange.h"

#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "testsets/host/file.h"

#include "testsets/host/posix_calls.h"

namespace {

// Without an atomic exchange: the old folder is renamed aside to a free
// name, the new one renamed in, and the old one put back if that fails.
bool exchange_by_renames(const std::string& staging, const std::string& target,
                         std::string* error) {
  const std::string aside = staging + ".old";
  if (::rename(target.c_str(), aside.c_str()) != 0) {
    *error = path_error(target);
    return false;
  }
  if (::rename(staging.c_str(), target.c_str()) != 0) {
    *error = path_error(target);
    ::rename(aside.c_str(), target.c_str());
    return false;
  }
  if (::rename(aside.c_str(), staging.c_str()) != 0) {
    *error = path_error(aside);
    return false;
  }
  return true;
}

}  // namespace

bool put_in_place(const std::string& staging, const std::string& target, std::string* error) {
  struct stat status;
  if (::lstat(target.c_str(), &status) != 0) {
    if (errno == ENOENT && ::rename(staging.c_str(), target.c_str()) == 0) return true;
    *error = path_error(target);
    return false;
  }
  bool supported = true;
  if (exchange_atomically(staging.c_str(), target.c_str(), &supported)) return true;
  if (supported) {
    *error = path_error(target);
    return false;
  }
  return exchange_by_renames(staging, target, error);
}
