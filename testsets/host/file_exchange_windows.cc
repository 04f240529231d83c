// file_exchange.h on a Windows host, which cannot exchange two folders in
// one step (MoveFileEx replaces a file, never a folder, and ReplaceFile
// takes files alone): the old folder is renamed aside, the new one renamed
// in, and the old one put back should that fail. Each rename is written
// through to the disk before the next is made.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cerrno>

#include "testsets/host/file.h"
#include "testsets/host/file_exchange.h"
#include "testsets/host/windows_calls.h"

namespace {

bool move_folder(const std::wstring& from, const std::wstring& to) {
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0) return true;
  set_errno_from_last_error();
  return false;
}

bool exchange_by_renames(const std::wstring& staging, const std::wstring& target,
                         const std::string& target_name, std::string* error) {
  const std::wstring aside = staging + L".old";
  if (!move_folder(target, aside)) {
    *error = path_error(target_name);
    return false;
  }
  if (!move_folder(staging, target)) {
    *error = path_error(target_name);
    const int saved = errno;
    move_folder(aside, target);
    errno = saved;
    return false;
  }
  if (!move_folder(aside, staging)) {
    *error = path_error(narrow_text(aside));
    return false;
  }
  return true;
}

}  // namespace

bool put_in_place(const std::string& staging, const std::string& target, std::string* error) {
  std::wstring wide_staging, wide_target;
  if (!wide_text(staging, &wide_staging) || !wide_text(target, &wide_target)) {
    *error = path_error(target);
    return false;
  }
  if (::GetFileAttributesW(wide_target.c_str()) == INVALID_FILE_ATTRIBUTES) {
    set_errno_from_last_error();
    if (errno == ENOENT && move_folder(wide_staging, wide_target)) return true;
    *error = path_error(target);
    return false;
  }
  return exchange_by_renames(wide_staging, wide_target, target, error);
}
