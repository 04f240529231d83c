// The file calls on a Windows host. Files are the host's own handles, read
// and written as bytes (no C library stream between, so no line ends are
// ever translated), opened by the names as given, UTF-8 text handed to the
// system's wide calls (so a name in any script is found, as on Linux; the
// tool's own names are UTF-8 on every host). The run-time error
// codes are the host's own error numbers, which are the numbering of the
// report, but for the few that the report folds into others.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "common/os_file.h"
#include "common/run_time_error.h"

namespace {

HANDLE host_handle(OsHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// The wide form of a UTF-8 name; empty, with the system's error set, where
// the name is no UTF-8.
std::wstring wide_name(const char* name) {
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
  if (length <= 0) {
    ::SetLastError(ERROR_INVALID_NAME);
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide.data(), length);
  wide.pop_back();  // the terminator counted in length
  return wide;
}

// At most this much per ReadFile or WriteFile, whose counts are 32 bits.
constexpr std::size_t kLargestTransfer = 1u << 30;

// A file being written can be read at the same time through another handle
// (answering ahead does), and the reader must let the writer go on: both
// share reading and writing.
constexpr DWORD kShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::uint16_t open_with(const char* name, DWORD access, DWORD disposition, bool writing,
                        OsHandle& handle) {
  const std::wstring wide = wide_name(name);
  const HANDLE opened = wide.empty() && *name != '\0'
                            ? INVALID_HANDLE_VALUE
                            : ::CreateFileW(wide.c_str(), access, kShareMode, nullptr, disposition,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    return error_code_for(static_cast<int>(::GetLastError()), writing);
  }
  handle = reinterpret_cast<OsHandle>(opened);
  return 0;
}

// The host's identity of a named file: its volume and its index there.
bool file_identity(const char* name, BY_HANDLE_FILE_INFORMATION& information) {
  const std::wstring wide = wide_name(name);
  if (wide.empty()) return false;
  const HANDLE file =
      ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareMode | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool found = ::GetFileInformationByHandle(file, &information) != 0;
  ::CloseHandle(file);
  return found;
}

}  // namespace

std::uint16_t os_open_for_reading(const char* name, OsHandle& handle) {
  return open_with(name, GENERIC_READ, OPEN_EXISTING, false, handle);
}

std::uint16_t os_create_for_writing(const char* name, OsHandle& handle) {
  return open_with(name, GENERIC_WRITE, CREATE_ALWAYS, true, handle);
}

std::uint16_t os_read(OsHandle handle, char* data, std::size_t size, std::size_t& count) {
  DWORD got = 0;
  const auto wanted = static_cast<DWORD>(std::min(size, kLargestTransfer));
  count = 0;
  if (::ReadFile(host_handle(handle), data, wanted, &got, nullptr) == 0) {
    const DWORD error = ::GetLastError();
    // A pipe whose writer has gone is at its end, not in error.
    return error == ERROR_BROKEN_PIPE ? 0 : error_code_for(static_cast<int>(error), false);
  }
  count = got;
  return 0;
}

std::uint16_t os_write(OsHandle handle, const char* data, std::size_t size) {
  while (size != 0) {
    DWORD put = 0;
    const auto part = static_cast<DWORD>(std::min(size, kLargestTransfer));
    if (::WriteFile(host_handle(handle), data, part, &put, nullptr) == 0) {
      return error_code_for(static_cast<int>(::GetLastError()), true);
    }
    if (put == 0) return kDiskWriteError;
    data += put;
    size -= put;
  }
  return 0;
}

std::uint16_t os_close(OsHandle handle, bool writing) {
  if (::CloseHandle(host_handle(handle)) != 0) return 0;
  return error_code_for(static_cast<int>(::GetLastError()), writing);
}

OsHandle os_standard_output() {
  return reinterpret_cast<OsHandle>(::GetStdHandle(STD_OUTPUT_HANDLE));
}

bool os_is_terminal(OsHandle handle) {
  DWORD console_mode = 0;
  return ::GetFileType(host_handle(handle)) == FILE_TYPE_CHAR &&
         ::GetConsoleMode(host_handle(handle), &console_mode) != 0;
}

bool os_is_plain_file(OsHandle handle) {
  return ::GetFileType(host_handle(handle)) == FILE_TYPE_DISK;
}

std::uint64_t os_file_size(const char* name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  const std::wstring wide = wide_name(name);
  if (wide.empty() || ::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) == 0) {
    return 0;
  }
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

bool os_same_file(const char* first, const char* second) {
  BY_HANDLE_FILE_INFORMATION a, b;
  return file_identity(first, a) && file_identity(second, b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

std::uint16_t error_code_for(int error_number, bool) {
  // The system's codes 19 to 31 (write protection to general failure) are
  // reported 131 higher, as the report's own codes of those faults.
  constexpr int kFirstSystemCode = ERROR_WRITE_PROTECT;   // 19
  constexpr int kLastSystemCode = ERROR_GEN_FAILURE;      // 31
  constexpr int kSystemCodeOffset = 150 - kFirstSystemCode;
  if (error_number >= kFirstSystemCode && error_number <= kLastSystemCode) {
    return static_cast<std::uint16_t>(error_number + kSystemCodeOffset);
  }
  switch (error_number) {
    case ERROR_SHARING_VIOLATION:  // another program holds the file
      return kAccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      // As on every host: a full disk is a write that could not be made.
      return kDiskWriteError;
    default:
      return static_cast<std::uint16_t>(error_number);
  }
}
