/*
 * Wraps a libzip handle so that the names in an archive can be listed and its entries read as
 * streams. ArchiveReader owns the handle from a successful open until its destructor; each Entry
 * borrows it with a name and looks that name up only when opened, and the EntryReader it then
 * returns owns one open libzip stream. Entries and their readers must therefore be gone before the
 * ArchiveReader is.
 */
#include "testsets/package/archive_reader.h"

#include <zip.h>

#include <cassert>

#include "testsets/host/file.h"
#include "testsets/package/archive.h"

namespace {

// Owns the stream, which must not be null, and closes it once; copying is deleted because two
// owners would close it twice.
class EntryReader : public ByteReader {
 public:
  explicit EntryReader(zip_file_t* file) : file_(file) { assert(file != nullptr); }
  ~EntryReader() override { zip_fclose(file_); }
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  // A damaged entry (a bad CRC, a broken deflate stream) fails its read.
  std::int64_t read(char* buffer, std::size_t size) override {
    // zip_fread may give fewer bytes than asked, so the loop goes on until the buffer is full or
    // the entry ends. A result below size thus means the end, and 0 means nothing was left.
    std::size_t done = 0;
    while (done < size) {
      const zip_int64_t count = zip_fread(file_, buffer + done, size - done);
      if (count < 0) return -1;
      if (count == 0) break;
      done += static_cast<std::size_t>(count);
    }
    return static_cast<std::int64_t>(done);
  }
  std::string error() const override { return zip_file_strerror(file_); }

 private:
  zip_file_t* file_;
};

class Entry : public FoundFile {
 public:
  Entry(zip_t* archive, std::string name) : archive_(archive), name_(std::move(name)) {}

  std::unique_ptr<ByteReader> open(FileDifference* difference) const override {
    // Without an open archive the index is -1, so every name reads as missing.
    const zip_int64_t index =
        archive_ == nullptr ? -1 : zip_name_locate(archive_, name_.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
      difference->kind = FileDifference::Kind::kMissing;
      difference->error = "not in the archive";
      return nullptr;
    }
    zip_file_t* const file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
      difference->kind = FileDifference::Kind::kUnreadable;
      // The error text comes from the shared archive handle, so it is taken right after the failed
      // call.
      difference->error = zip_strerror(archive_);
      return nullptr;
    }
    return std::make_unique<EntryReader>(file);
  }

 private:
  zip_t* archive_;
  std::string name_;
};

}  // namespace

ArchiveReader::~ArchiveReader() {
  if (archive_ != nullptr) zip_discard(archive_);
}

bool ArchiveReader::open(const std::string& path, std::string* error) {
  assert(archive_ == nullptr);
  PathKind kind = PathKind::kPlainFile;
  if (!File::open_plain_to_read(path, &kind).is_open()) {
    *error = kind == PathKind::kMissing || kind == PathKind::kUnreadable ? system_message()
             : kind == PathKind::kFolder ? "a folder, not an archive"
                                         : "not a plain file";
    return false;
  }
  // A failed zip_open returns no handle to ask for its error, so the reason comes back through
  // code.
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive_ == nullptr) *error = zip_error_text(code);
  return archive_ != nullptr;
}

std::vector<std::string> ArchiveReader::file_names() const {
  std::vector<std::string> names;
  if (archive_ == nullptr) return names;
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* const name = zip_get_name(archive_, static_cast<zip_uint64_t>(index), 0);
    if (name == nullptr) continue;
    const std::string text = name;
    // Zip marks a folder's own entry by a trailing slash: "data/" is dropped, "data/a.in" kept.
    if (!text.empty() && text.back() != '/') names.push_back(text);
  }
  return names;
}

std::unique_ptr<FoundFile> ArchiveReader::entry(const std::string& name) const {
  return std::make_unique<Entry>(archive_, name);
}
