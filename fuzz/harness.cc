/*
 * Gives a fuzz target's files a place of their own on disk. Setup makes a new folder the current
 * one, so it must run before the write and read functions, which take relative names. Output comes
 * back through one shared string, and a failed setup or write aborts the process.
 */
#include "fuzz/harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>


namespace {

std::filesystem::path working_folder;
std::string file_content;

void remove_working_folder() {
  std::error_code ignored;
  std::filesystem::remove_all(working_folder, ignored);
}

}  // namespace

void start_harness() {
  if (!working_folder.empty()) return;
  std::string pattern =
      (std::filesystem::temp_directory_path() / "fuzz.XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
  if (::mkdtemp(pattern.data()) == nullptr) fuzz_failure("no working folder");
  working_folder = pattern;
  std::filesystem::current_path(working_folder);
  std::atexit(remove_working_folder);
}

void write_input_file(std::string_view name, const std::uint8_t* data,
                      std::size_t size) {
  const std::string path(name);
  const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (handle < 0) fuzz_failure("cannot create the input file");
  // write may take fewer bytes than asked, so the rest is offered again.
  while (size != 0) {
    const ssize_t count = ::write(handle, data, size);
    if (count <= 0) fuzz_failure("cannot write the input file");
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  ::close(handle);
}

std::string_view read_output_file(std::string_view name) {
  // The returned view points into this shared string, so the next call invalidates it.
  file_content.clear();
  const std::string path(name);
  const int handle = ::open(path.c_str(), O_RDONLY);
  if (handle < 0) return file_content;
  char chunk[1 << 16];
  ssize_t count;
  while ((count = ::read(handle, chunk, sizeof chunk)) > 0) {
    file_content.append(chunk, static_cast<std::size_t>(count));
  }
  ::close(handle);
  return file_content;
}

void fuzz_failure(const char* what) {
  std::fprintf(stderr, "fuzz target: %s\n", what);
  std::abort();
}
