// The tool's file calls to the host, the one place testsets/ makes them: an
// owning descriptor, reads and writes that go on through interrupted calls
// and short counts, the sync that puts a file's data on the disk before it
// is moved into place, the one "PATH: the system's message" line, and the
// private folder removed with what it holds. The POSIX calls themselves are
// in file_posix.cc, Windows's in file_windows.cc.
// A call that fails returns false (or not open) with errno set (on Windows,
// the errno value the system's error stands for), for the caller to name
// the path with path_error.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

// The tool's text of a path as std::filesystem's: the bytes as they are on
// POSIX hosts; on Windows the UTF-8 decoded (a std::filesystem::path made of
// narrow text there takes each byte for a letter). The way back, path's
// string(), gives UTF-8 on both. Text that is no UTF-8 names no file.
std::filesystem::path host_path(const std::string& text);

// Whether File::sync and sync_path put data on the disk: on unless the run
// is for scratch use (--no-sync). Set once, before any child is started.
void set_file_sync(bool on);
bool file_sync();

// The one text of a failure on a file, everywhere in the tool: the path as
// the user knows it (standard input for /dev/stdin), what could not be done
// where that says more, and the system's words. "PATH: No space left on
// device", "PATH: cannot be read: No such file or directory".
std::string path_error(const std::string& path, int error_number = errno);
std::string path_error(const std::string& path, std::string_view failed, int error_number = errno);
std::string path_error(const std::string& path, std::string_view failed,
                       const std::error_code& error);
// The same with words of the tool's own for what stopped it (a run-time
// error of the frame): the one place the text is put together.
std::string path_error(const std::string& path, std::string_view failed, std::string_view words);
// The system's words alone, "No such file or directory": to tell one error
// from another, never as a message of its own.
std::string system_message(int error_number = errno);

// Whether the error number says that the disk, or the user's share of it,
// is full (ENOSPC; EDQUOT where the host has quotas).
bool disk_full_error(int error_number);

// What stands at a path, as a reader of plain files finds it.
enum class PathKind {
  kPlainFile,
  kMissing,     // nothing there (ENOENT, ENOTDIR); errno says which
  kUnreadable,  // there, but it cannot be opened (EACCES, ...); errno says why
  kFolder,
  kFifo,
  kDevice,  // a character or block device, or a socket
};

// The host's own number of an open file: a descriptor on POSIX, a HANDLE on
// Windows (null when not open there, never INVALID_HANDLE_VALUE).
#ifdef _WIN32
using FileHandle = void*;
inline constexpr FileHandle kNoFile = nullptr;
#else
using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;
#endif

// An open file of the host, closed with the object; movable, not copied.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = kNoFile; }
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens path for reading; a folder is refused (EISDIR).
  static File open_to_read(const std::string& path);
  // Creates path for writing, emptying a file that is there.
  static File create(const std::string& path);
  // Creates path for writing where nothing stands there yet (EEXIST else).
  static File create_new(const std::string& path);
  // Opens the file at path for writing as it is: neither created nor
  // emptied (a device, a control file of the system).
  static File open_to_write(const std::string& path);
  // Opens path for reading whatever it is: a folder too (to sync it; its
  // reads fail).
  static File open_any(const std::string& path);
  // Opens path for reading only when it is a plain file (a symbolic link
  // followed), and sets kind to what stands there. Never waits: a FIFO is
  // opened without blocking, looked at, and closed again.
  static File open_plain_to_read(const std::string& path, PathKind* kind);

  bool is_open() const { return handle_ != kNoFile; }
  // The handle is no longer the object's to close: handed on (to a child,
  // which takes it over at its start). kNoFile when not open.
  FileHandle release() {
    const FileHandle handle = handle_;
    handle_ = kNoFile;
    return handle;
  }
  // The size of a plain file, or -1 for anything else (a pipe, a device).
  long long plain_size() const;

  // Reads size bytes into buffer, fewer only at the end of the file;
  // returns the count, or -1.
  ssize_t read(char* buffer, std::size_t size);
  // Writes all of data; a write that takes nothing fails as ENOSPC.
  bool write(std::string_view data);
  // Puts the file's data on the disk (fsync), where file_sync().
  bool sync();
  // Starts putting the file's data on the disk, where file_sync(), and does
  // not wait: a sync of it later waits for less. Nothing where the host
  // cannot start one alone.
  void start_sync();
  // Closes the file; false when the close reports a write that failed.
  bool close();

 private:
  friend class FileBytes;  // maps the file through its handle
  explicit File(FileHandle handle) : handle_(handle) {}
  FileHandle handle_ = kNoFile;
};

// Reads what there is on the open handle (a pipe's next bytes, at most
// size), waiting until there is some, on through interrupted calls; 0 at the
// end, where the writer has gone, or on a failure.
std::size_t read_some(FileHandle handle, char* buffer, std::size_t size);

// A plain file's bytes in memory for one pass over them, as cheaply as the
// host allows: mapped from the system's cache with every page at once, where
// the host maps files (POSIX), so that nothing is copied and no fresh page
// is touched; read whole elsewhere.
class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // Takes the bytes of the plain file at path (anything else is refused,
  // EINVAL); false with errno set.
  bool take(const std::string& path);
  std::string_view bytes() const { return {data_, size_}; }

 private:
  const char* data_ = "";
  std::size_t size_ = 0;
  void* mapped_ = nullptr;        // the mapping, where the bytes are mapped
  std::unique_ptr<char[]> read_;  // the bytes read, where they are not
};

// The whole of a small file (a control file of the system, a compiler's
// messages), read to its end; empty when it cannot be read. Unlike a
// stream of the C++ library, its descriptor is never inherited.
std::string read_small_file(const std::string& path);

// Writes content as the whole file at path, not synced; false with error
// naming the path and the system's error.
bool write_whole_file(const std::string& path, std::string_view content, std::string* error);

// Syncs the file or folder at path (opened for reading), where file_sync().
bool sync_path(const std::string& path);

// Gives the folder at path the mode mkdir gives a new folder under the
// process's umask (0777 less it): false with errno set when it cannot.
bool give_umask_mode(const std::string& path);

// This run's process number: it keeps the temporaries of runs at once apart.
int process_id();

// Renames from to to, in one step, replacing a file at to.
bool rename_path(const std::string& from, const std::string& to);

// Removes the file at path; false when it was there and stays.
bool remove_file(const std::string& path);

// A fresh folder PARENT/PREFIXxxxxxx of this run's own, removed with what it
// holds when the object goes, unless released.
class PrivateFolder {
 public:
  PrivateFolder() = default;
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Creates the folder; on failure error names the pattern and the
  // system's error, and errno stays the system's.
  bool create(const std::string& parent, const std::string& prefix, std::string* error);
  // Under TMPDIR, or /tmp.
  bool create_temporary(const std::string& prefix, std::string* error);
  const std::string& path() const { return path_; }
  // Removes the folder now, with what it holds.
  void remove();
  // The folder is no longer the object's to remove (it was moved away).
  void release() { path_.clear(); }

 private:
  std::string path_;
};
