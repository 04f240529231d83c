// file.h's calls that every host makes alike, on File.
#include "testsets/host/file.h"

bool write_whole_file(const std::string& path, std::string_view content, std::string* error) {
  File file = File::create(path);
  const bool written = file.is_open() && file.write(content) && file.close();
  if (!written) *error = path_error(path);
  return written;
}

bool sync_path(const std::string& path) {
  if (!file_sync()) return true;
  File file = File::open_any(path);
  return file.is_open() && file.sync();
}
