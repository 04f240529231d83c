// A library put in front of the C library (LD_PRELOAD) of a run under test:
// it records each sync and each rename the run makes, once the call has
// succeeded, as one line of the file SYNC_RECORD names: "fsync PATH" with the
// path the descriptor stands for, "rename FROM TO" with the names as given.
// Children started by fork record too. Its first line, "loaded", tells the
// test that the library was in the run at all.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>

namespace {

void record_line(const char* what, const char* first, const char* second) {
  const char* record = ::getenv("SYNC_RECORD");
  if (record == nullptr) return;
  char line[3 * 4096];
  const int size = snprintf(line, sizeof line, "%s %s%s%s\n", what, first,
                            second != nullptr ? " " : "", second != nullptr ? second : "");
  if (size <= 0 || static_cast<std::size_t>(size) >= sizeof line) return;
  // One write with O_APPEND: lines of threads and children never interleave.
  const int out = ::open(record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (out < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(out, line, static_cast<std::size_t>(size));
  ::close(out);
}

void record_descriptor(const char* what, int descriptor) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
  char path[4096];
  const ssize_t size = ::readlink(link, path, sizeof path - 1);
  path[size < 0 ? 0 : size] = '\0';
  record_line(what, path, nullptr);
}

template <typename Call>
Call next_definition(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void say_loaded() { record_line("loaded", "", nullptr); }

}  // namespace

extern "C" {

int fsync(int descriptor) {
  static const auto real = next_definition<int (*)(int)>("fsync");
  const int result = real(descriptor);
  if (result == 0) record_descriptor("fsync", descriptor);
  return result;
}

int fdatasync(int descriptor) {
  static const auto real = next_definition<int (*)(int)>("fdatasync");
  const int result = real(descriptor);
  if (result == 0) record_descriptor("fsync", descriptor);
  return result;
}

int rename(const char* from, const char* to) {
  static const auto real = next_definition<int (*)(const char*, const char*)>("rename");
  const int result = real(from, to);
  if (result == 0) record_line("rename", from, to);
  return result;
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) {
  static const auto real = next_definition<int (*)(int, const char*, int, const char*)>("renameat");
  const int result = real(from_folder, from, to_folder, to);
  if (result == 0) record_line("rename", from, to);
  return result;
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to,
              unsigned int flags) {
  static const auto real =
      next_definition<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  const int result = real(from_folder, from, to_folder, to, flags);
  if (result == 0) record_line("rename", from, to);
  return result;
}

}  // extern "C"
