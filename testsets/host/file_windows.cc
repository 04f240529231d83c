// file.h on a Windows host. A File is the system's HANDLE, read and written
// as bytes (never through a C library stream, so no line end is translated);
// paths are given to the W calls as wide text (windows_calls.h); a failure
// sets errno to the POSIX error the system's stands for (windows_calls.h), so
// that the callers' messages and tests are the same on every host.
//
// Syncing: a file's data is put on the disk with FlushFileBuffers. A folder
// cannot be synced through a handle the way fsync syncs one on POSIX: its
// entries are put on the disk by the calls that change them instead, the
// renames with MOVEFILE_WRITE_THROUGH (rename_path, file_exchange_windows.cc),
// which return once the move is on the disk, and NTFS journals the rest. A
// folder's sync is therefore a step that succeeds and does nothing.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "testsets/host/file.h"
#include "testsets/host/windows_calls.h"

namespace {

// At most this much per ReadFile or WriteFile, whose counts are 32 bits.
constexpr std::size_t kLargestTransfer = 1u << 30;

// Others may read, write, rename or remove a file the tool holds open, as
// on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE host(FileHandle handle) { return static_cast<HANDLE>(handle); }

bool is_folder_path(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool is_folder_handle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  return ::GetFileInformationByHandle(handle, &information) != 0 &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// CreateFileW with the tool's sharing; kNoFile with errno set on failure. A
// folder opened without FILE_FLAG_BACKUP_SEMANTICS is refused as EISDIR.
FileHandle open_path(const std::string& path, DWORD access, DWORD disposition, DWORD flags) {
  std::wstring wide;
  if (!wide_text(path, &wide)) return kNoFile;
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return handle;
  const DWORD error = ::GetLastError();
  const bool folder = error == ERROR_ACCESS_DENIED && (flags & FILE_FLAG_BACKUP_SEMANTICS) == 0 &&
                      is_folder_path(wide);
  errno = folder ? EISDIR : errno_for_windows_error(error);
  return kNoFile;
}

PathKind kind_of_open(HANDLE handle) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return is_folder_handle(handle) ? PathKind::kFolder : PathKind::kPlainFile;
    case FILE_TYPE_PIPE:
      return PathKind::kFifo;
    default:
      return PathKind::kDevice;
  }
}

// Six characters that keep a private folder's name apart from those of
// other runs and of this run's earlier folders.
std::string unique_suffix(unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  LARGE_INTEGER clock;
  ::QueryPerformanceCounter(&clock);
  std::uint64_t mixed = static_cast<std::uint64_t>(clock.QuadPart) * 0x9E3779B97F4A7C15u;
  mixed ^= (std::uint64_t{::GetCurrentProcessId()} << 32) ^ (counter++ * 0x2545F491u) ^ attempt;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int k = 0; k < 6; ++k) {
    suffix += kLetters[mixed % 36];
    mixed = mixed / 36 ^ (mixed << 29);
  }
  return suffix;
}

}  // namespace

std::filesystem::path host_path(const std::string& text) {
  std::wstring wide;
  // A character no file name holds stands for text that is no UTF-8.
  return wide_text(text, &wide) ? std::filesystem::path(wide) : std::filesystem::path(L"\uFFFF");
}

// A quota exceeded is ERROR_DISK_QUOTA_EXCEEDED, taken as ENOSPC.
bool disk_full_error(int error_number) { return error_number == ENOSPC; }

File::~File() {
  if (handle_ != kNoFile) ::CloseHandle(host(handle_));
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (handle_ != kNoFile) ::CloseHandle(host(handle_));
    handle_ = other.handle_;
    other.handle_ = kNoFile;
  }
  return *this;
}

File File::open_to_read(const std::string& path) {
  return File(open_path(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
}

File File::create(const std::string& path) {
  return File(open_path(path, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
}

File File::create_new(const std::string& path) {
  return File(open_path(path, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL));
}

File File::open_to_write(const std::string& path) {
  return File(open_path(path, GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
}

File File::open_any(const std::string& path) {
  // A file's sync needs write access; a folder, or a file the user may only
  // read, is opened for reading.
  File file(
      open_path(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
  if (!file.is_open() && errno == EACCES) {
    file = File(open_path(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
  }
  return file;
}

File File::open_plain_to_read(const std::string& path, PathKind* kind) {
  // Opening never waits on Windows, a pipe's name included.
  File file(open_path(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
  if (!file.is_open()) {
    *kind = errno == ENOENT || errno == ENOTDIR ? PathKind::kMissing : PathKind::kUnreadable;
    return file;
  }
  *kind = kind_of_open(host(file.handle_));
  if (*kind != PathKind::kPlainFile) return File();
  return file;
}

// Windows has no umask: a new folder takes its access from the folder above.
bool give_umask_mode(const std::string&) { return true; }

FileBytes::~FileBytes() = default;

bool FileBytes::take(const std::string& path) {
  File file = File::open_to_read(path);
  const long long size = file.is_open() ? file.plain_size() : -1;
  if (size < 0) {
    if (file.is_open()) errno = EINVAL;
    return false;
  }
  read_ = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size) + 1);
  const ssize_t count = file.read(read_.get(), static_cast<std::size_t>(size) + 1);
  if (count != size) {
    if (count >= 0) errno = EIO;  // not the size it had: changed while read
    return false;
  }
  data_ = read_.get();
  size_ = static_cast<std::size_t>(size);
  return true;
}

long long File::plain_size() const {
  LARGE_INTEGER size;
  if (::GetFileType(host(handle_)) != FILE_TYPE_DISK || is_folder_handle(host(handle_)) ||
      ::GetFileSizeEx(host(handle_), &size) == 0) {
    return -1;
  }
  return static_cast<long long>(size.QuadPart);
}

ssize_t File::read(char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    DWORD count = 0;
    const auto wanted = static_cast<DWORD>(std::min(size - done, kLargestTransfer));
    if (::ReadFile(host(handle_), buffer + done, wanted, &count, nullptr) == 0) {
      // A pipe whose writer has gone is at its end.
      if (::GetLastError() == ERROR_BROKEN_PIPE) break;
      set_errno_from_last_error();
      return -1;
    }
    if (count == 0) break;
    done += count;
  }
  return static_cast<ssize_t>(done);
}

std::size_t read_some(FileHandle handle, char* buffer, std::size_t size) {
  DWORD count = 0;
  const auto wanted = static_cast<DWORD>(std::min(size, kLargestTransfer));
  // A pipe whose writer has gone fails as broken: its end, as any failure.
  if (::ReadFile(host(handle), buffer, wanted, &count, nullptr) == 0) return 0;
  return count;
}

bool File::write(std::string_view data) {
  while (!data.empty()) {
    DWORD count = 0;
    const auto part = static_cast<DWORD>(std::min(data.size(), kLargestTransfer));
    if (::WriteFile(host(handle_), data.data(), part, &count, nullptr) == 0) {
      set_errno_from_last_error();
      return false;
    }
    if (count == 0) {
      errno = ENOSPC;
      return false;
    }
    data.remove_prefix(count);
  }
  return true;
}

// A flush through a handle waits for the disk: the later sync does it all.
void File::start_sync() {}

bool File::sync() {
  if (!file_sync() || is_folder_handle(host(handle_))) return true;  // see the top of the file
  if (::FlushFileBuffers(host(handle_)) != 0) return true;
  set_errno_from_last_error();
  return false;
}

bool File::close() {
  const FileHandle handle = handle_;
  handle_ = kNoFile;
  if (handle == kNoFile || ::CloseHandle(host(handle)) != 0) return true;
  set_errno_from_last_error();
  return false;
}

int process_id() { return static_cast<int>(::GetCurrentProcessId()); }

bool rename_path(const std::string& from, const std::string& to) {
  std::wstring wide_from, wide_to;
  if (!wide_text(from, &wide_from) || !wide_text(to, &wide_to)) return false;
  if (::MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    return true;
  }
  set_errno_from_last_error();
  return false;
}

bool remove_file(const std::string& path) {
  std::wstring wide;
  if (!wide_text(path, &wide)) return false;
  if (::DeleteFileW(wide.c_str()) != 0) return true;
  set_errno_from_last_error();
  return errno == ENOENT;
}

PrivateFolder::~PrivateFolder() { remove(); }

void PrivateFolder::remove() {
  std::wstring wide;
  std::error_code ignored;
  if (!path_.empty() && wide_text(path_, &wide)) std::filesystem::remove_all(wide, ignored);
  path_.clear();
}

bool PrivateFolder::create(const std::string& parent, const std::string& prefix,
                           std::string* error) {
  // No mkdtemp: fresh names are tried until one is free. The folder takes
  // the access of the one it stands in (the user's own, under TEMP).
  const bool separated = !parent.empty() && (parent.back() == '\\' || parent.back() == '/');
  const std::string base = parent + (separated ? "" : "\\") + prefix;
  std::string path;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    path = base + unique_suffix(attempt);
    std::wstring wide;
    if (!wide_text(path, &wide)) break;
    if (::CreateDirectoryW(wide.c_str(), nullptr) != 0) {
      path_ = path;
      return true;
    }
    set_errno_from_last_error();
    if (errno != EEXIST) break;
  }
  const int saved = errno;
  *error = path_error(base + "XXXXXX", saved);
  errno = saved;
  return false;
}

bool PrivateFolder::create_temporary(const std::string& prefix, std::string* error) {
  const char* base = std::getenv("TMPDIR");
  if (base != nullptr && *base != '\0') return create(base, prefix, error);
  // TMP, TEMP or the user's profile, as the system chooses.
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  const std::string temporary =
      length > 0 && length <= MAX_PATH ? narrow_text(std::wstring(folder, length)) : "";
  return create(temporary.empty() ? "." : temporary, prefix, error);
}
