// file.h's parts that every host has alike: the sync switch, an error's words,
// and the calls built on File.
#include "testsets/host/file.h"

#include <cstring>

namespace {

// A plain bool without a lock: setting it while another thread reads it would be a data race.
bool syncing = true;

}  // namespace

void set_file_sync(bool on) { syncing = on; }
bool file_sync() { return syncing; }

// The other overloads end here. "/dev/stdin" with "cannot be read" gives "standard input: cannot
// be read: " and the words; an empty failed drops the middle part.
std::string path_error(const std::string& path, std::string_view failed, std::string_view words) {
  std::string text = path == "/dev/stdin" ? "standard input" : path;
  text += ": ";
  if (!failed.empty()) text.append(failed).append(": ");
  return text.append(words);
}

std::string path_error(const std::string& path, int error_number) {
  return path_error(path, {}, std::string_view(std::strerror(error_number)));
}

std::string path_error(const std::string& path, std::string_view failed, int error_number) {
  return path_error(path, failed, std::string_view(std::strerror(error_number)));
}

std::string path_error(const std::string& path, std::string_view failed,
                       const std::error_code& error) {
  return path_error(path, failed, std::string_view(error.message()));
}

std::string system_message(int error_number) { return std::strerror(error_number); }

bool write_whole_file(const std::string& path, std::string_view content, std::string* error) {
  File file = File::create(path);
  // The chain stops at the first step that fails, so errno is still that step's when path_error
  // takes it as its default argument below.
  const bool written = file.is_open() && file.write(content) && file.close();
  if (!written) *error = path_error(path);
  return written;
}

std::string read_small_file(const std::string& path) {
  std::string text;
  File file = File::open_to_read(path);
  char block[4096];
  // A file of 5000 bytes comes as 4096, then 904, then 0, which ends the loop; -1 ends it too.
  for (ssize_t got; file.is_open() && (got = file.read(block, sizeof block)) > 0;)
    text.append(block, static_cast<std::size_t>(got));
  return text;
}

bool sync_path(const std::string& path) {
  // With syncing off this succeeds without looking at path at all.
  if (!file_sync()) return true;
  File file = File::open_any(path);
  return file.is_open() && file.sync();
}
