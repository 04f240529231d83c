// windows_calls.h.
#include "testsets/host/windows_calls.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cerrno>

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW-w64's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

// One row of the table below. errno_for_windows_error takes the first row that matches, so a code
// listed twice would use only its earlier row.
struct ErrorPair {
  DWORD windows;
  int error_number;
};

// The Win32 errors a file, a folder or a pipe of the tool's meets, each as
// the POSIX error a caller names or tests for (a full disk retried, a path
// not there taken as missing).
constexpr ErrorPair kErrors[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_NETWORK_ACCESS_DENIED, EACCES},
    {ERROR_CURRENT_DIRECTORY, EACCES},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {kDiskQuotaExceeded, ENOSPC},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_INVALID_NAME, EINVAL},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_NOT_SUPPORTED, ENOSYS},
    {ERROR_INVALID_FUNCTION, ENOSYS},
    {ERROR_BUSY, EBUSY},
    {ERROR_DRIVE_LOCKED, EBUSY},
    {ERROR_NOT_READY, EIO},
    {ERROR_CRC, EIO},
    {ERROR_READ_FAULT, EIO},
    {ERROR_WRITE_FAULT, EIO},
    {ERROR_GEN_FAILURE, EIO},
};

}  // namespace

// Calls the conversion twice, first with no output buffer to learn the length, then to fill a
// string of that size. Since the size is passed explicitly, no terminating NUL is counted: the two
// UTF-8 bytes of "é" give a length of 1.
bool wide_text(const std::string& text, std::wstring* wide) {
  wide->clear();
  // The system call fails on a size of 0, so an empty text has to succeed here.
  if (text.empty()) return true;
  const int size = static_cast<int>(text.size());
  const int length =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) {
    errno = EILSEQ;
    return false;
  }
  wide->resize(static_cast<std::size_t>(length));
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide->data(), length);
  return true;
}

// WC_ERR_INVALID_CHARS makes a lone surrogate fail the conversion instead of being replaced, so a
// path never silently becomes another name. An empty result therefore means either empty input or
// failure.
std::string narrow_text(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size,
                                           nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, text.data(), length,
                        nullptr, nullptr);
  return text;
}

// Without the strict flag of narrow_text, a lone surrogate becomes the replacement character: a
// message stays readable where a path would be refused.
std::string utf8_text(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  }
  return text;
}

std::string system_words(unsigned long error) {
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in text, hence the cast and the
  // LocalFree below. No arguments are passed, so inserts such as %1 must be left unexpanded.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string words = length > 0 ? utf8_text(std::wstring(text, length)) : std::string();
  if (text != nullptr) ::LocalFree(text);
  // System messages usually end in a full stop and a line break: "Access is denied.\r\n" becomes
  // "Access is denied".
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'))
    words.pop_back();
  // A code with no message text still gives something to show, such as "error 12345".
  return words.empty() ? "error " + std::to_string(error) : words;
}

int errno_for_windows_error(unsigned long error) {
  for (const ErrorPair& pair : kErrors) {
    if (pair.windows == error) return pair.error_number;
  }
  return EIO;
}

// Call this right after the failed call, since another Win32 call in between may replace the last
// error.
void set_errno_from_last_error() { errno = errno_for_windows_error(::GetLastError()); }

// The wait grows by 20 ms with each attempt: 20, 40, 60 and 80 ms after attempts 1 to 4, then
// false at once after the fifth. The error is set again after Sleep, so the caller still finds it
// in GetLastError().
bool start_again_after(int attempt) {
  constexpr int kStartAttempts = 5;
  if (::GetLastError() != ERROR_INTERNAL_ERROR || attempt >= kStartAttempts) return false;
  ::Sleep(static_cast<DWORD>(20 * attempt));
  ::SetLastError(ERROR_INTERNAL_ERROR);
  return true;
}
