#include "testsets/package/archive.h"

#include <zip.h>

#include <cstdint>
#include <filesystem>

#include "testsets/host/interruption.h"

namespace {

// Text of numbers packs well already at the fastest level, which keeps an
// archive of a large set from taking many times the set's own making.
constexpr std::uint32_t kCompressionLevel = 1;

std::string archive_error(const std::string& path, zip_t* archive) {
  return path + ": " + zip_strerror(archive);
}

bool add_file(zip_t* archive, const std::string& folder, const std::string& name) {
  const std::string source_path = (std::filesystem::path(folder) / name).string();
  zip_source_t* source = zip_source_file(archive, source_path.c_str(), 0, 0);
  if (source == nullptr) return false;
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return false;
  }
  return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                  kCompressionLevel) == 0;
}

// Compressing a large set takes a while: a signal stops it.
int stop_when_interrupted(zip_t*, void*) { return interruption() != 0 ? 1 : 0; }

}  // namespace

bool write_archive(const std::string& path, const std::string& shown_as, const std::string& folder,
                   const std::vector<std::string>& files, std::string* error) {
  int open_error = 0;
  // libzip writes a new archive to a temporary file beside path at the
  // close and renames it over path only once it is complete.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &open_error);
  if (archive == nullptr) {
    zip_error_t failure;
    zip_error_init_with_code(&failure, open_error);
    *error = shown_as + ": " + zip_error_strerror(&failure);
    zip_error_fini(&failure);
    return false;
  }
  zip_register_cancel_callback_with_state(archive, stop_when_interrupted, nullptr, nullptr);
  for (const std::string& name : files) {
    if (!add_file(archive, folder, name)) {
      *error = archive_error(shown_as, archive);
      zip_discard(archive);
      return false;
    }
  }
  if (zip_close(archive) != 0) {
    *error = archive_error(shown_as, archive);
    zip_discard(archive);
    return false;
  }
  return true;
}
